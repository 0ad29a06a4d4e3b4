#pragma once
// What one drawn frame shows, built from a scene without GL (FrameBuilder) and drawn by a backend
// (GlRenderer). Everything here is plain data in the layouts the shaders read, so the GL side only
// uploads and draws.

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Texture.h"

namespace prowl {

using Vec4 = glm::vec4;
using Mat4 = glm::mat4;

// One primitive part of a model, placed in the world: one instance of its shape's mesh.
struct PartInstance {
    Vec4 row0, row1, row2;           // the part's frame in the world (3 x 4, rows), before its size
    Vec4 normal0, normal1, normal2;  // xyz: rows of the frame's inverse transpose, which turns normals
    Vec4 sizeFlat;                   // xyz: the part's size; w: 1 flat-shaded, 0 smooth
    Vec4 colorLayer;                 // rgb: the material's colour; w: the texture's layer
};

// A corner of a part's triangle in the world, as the parts program reads it (PartTriangles).
struct PartVertex {
    Vec3 position{0.0f};
    std::array<std::int8_t, 4> normal{};       // xyz: the unit normal x 127; w unused
    std::array<std::uint8_t, 4> colorLayer{};  // rgb: the material's colour x 255; a: the texture's layer
    Vec2 uv{0.0f};
};

// A soft dark oval on the ground under an object: the cheap shadow of animals, trees and props.
struct BlobShadow {
    Vec4 centreRadius;    // xyz: on the ground; w: half its length along `across`, world units
    Vec4 normalStrength;  // xyz: the ground's normal; w: darkness 0..1
    Vec4 acrossDepth;     // xyz: the object's right axis; w: half its length along the object's forward
};

// The camera's matrices. The world is left-handed as the game sees it (heading 0 faces +z and a
// positive heading turns to the right), so the view mirrors it into GL's right-handed eye space:
// seen through a camera, triangles that wind counter-clockwise in the world wind clockwise.
struct ViewSetup {
    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 eye{0.0f};
};

// The sun, the sky's hemispheric light and the fog, as the shaders use them.
struct Lighting {
    Vec3 towardSun{0.35f, 0.85f, 0.4f};  // unit vector from the ground to the sun
    Vec3 sunColor{1.0f, 0.95f, 0.85f};   // colour x intensity
    Vec3 skyColor{0.55f, 0.7f, 0.9f};
    Vec3 groundColor{0.45f, 0.38f, 0.28f};
    Vec3 fogColor{0.75f, 0.8f, 0.85f};
    float fogStart = 60.0f;
    float fogEnd = 220.0f;
};

// Terrain triangles with their colours, three vertices each (flat-shaded), in chunks of the
// square so what the camera cannot see is not drawn. The normal and the colour are bytes, as the
// terrain program reads them (20 bytes a vertex, for both the game's copy and the driver's).
struct TerrainVertex {
    Vec3 position{0.0f};
    std::array<std::int8_t, 4> normal{0, 127, 0, 0};        // xyz: the unit normal x 127; w unused
    std::array<std::uint8_t, 4> color{255, 255, 255, 255};  // rgb: 0..1 x 255; a unused

    // Packs a unit `normal` and a `color` of 0..1 (beyond it, clamped).
    static TerrainVertex of(Vec3 position, Vec3 normal, Vec3 color);
    Vec3 unitNormal() const;  // the normal as drawn, of length 1 within 1/127
    Vec3 rgb() const;         // the colour as drawn, 0..1
};
struct VertexRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};
struct TerrainChunk {
    VertexRange vertices;
    Vec3 low{0.0f}, high{0.0f};  // the box round its triangles, in the world
};
struct TerrainMesh {
    std::vector<TerrainVertex> vertices;
    std::vector<TerrainChunk> chunks;  // in vertex order, so neighbours in sight draw as one range
    std::uint64_t revision = 0;        // changes whenever the vertices do
};

// A vertex of the UI, in UI units (top left origin, y down). The fragment shader draws the shape
// `kind` from `local` and `shape`, so one draw call shows every widget, glyph and icon in order.
struct UiVertex {
    Vec2 position{0.0f};
    Vec2 local{0.0f};   // rounded box: units from its centre; glyph and icon: atlas uv
    Vec4 color{1.0f};   // straight alpha
    Vec4 shape{0.0f};   // rounded box: half width, half height, corner radius, ring width (0 filled);
                        // glyph: rim width (of the distance's range) and rim opacity
    float kind = 0.0f;  // UiShape
};
enum class UiShape { RoundedBox = 0, Glyph = 1, Icon = 2 };

// A texture that needs its layer of the texture array filled.
struct TextureUpload {
    int layer = 0;
    std::shared_ptr<const Texture> texture;  // kept alive until uploaded
};

// One channel of signed distance: the glyphs of the UI's fonts and its icons (GlyphAtlas).
struct AtlasImage {
    int width = 0, height = 0;
    // Its top rows, `width` bytes each, down to the lowest any glyph reaches; the rows below
    // (up to `height`) are empty, 0.
    std::vector<std::uint8_t> pixels;
    std::uint64_t revision = 0;
};

struct RenderFrame {
    int width = 0, height = 0;  // framebuffer pixels
    ViewSetup view;
    float skyBottom = -1.0f;  // the sky is drawn from this height of the screen up (skyBottomOf)
    Lighting light;
    std::array<std::vector<PartInstance>, kPartBatches> parts;  // by batchOf(shape, detail)
    std::vector<PartVertex> partVertices;                       // the parts' triangles, in that order
    std::vector<BlobShadow> shadows;
    const TerrainMesh* terrain = nullptr;
    std::vector<VertexRange> terrainInSight;  // of terrain's vertices
    std::vector<TextureUpload> uploads;
    std::vector<UiVertex> ui;
    Vec2 uiSize{1280.0f, 720.0f};  // the screen in UI units
    const AtlasImage* glyphs = nullptr;
    Vec3 clearColor{0.0f};  // behind everything when there is no camera
};

}  // namespace prowl
