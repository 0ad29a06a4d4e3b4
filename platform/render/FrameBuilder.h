#pragma once
// Builds the RenderFrame of a scene for a framebuffer, without GL: the camera's view, the sun and
// fog, every model in sight as instances of the five primitives and those as triangles in the
// world, the terrain's chunks in sight, the shadows under what casts one, and the UI. A backend
// (GlRenderer) draws the result. The builder keeps its batches, textures' layers, the terrain mesh
// and the glyph atlas from frame to frame.

#include <string>
#include <unordered_set>

#include "platform/engine/Scene.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/ModelPlacer.h"
#include "platform/render/PartTriangles.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/TerrainShape.h"
#include "platform/render/TextureLayers.h"
#include "platform/render/UiPainter.h"

namespace prowl {

class Sun;
class Terrain;

// The models of the last frame: drawn, and left out as out of sight or too small to see.
struct FrameCounts {
    std::size_t modelsDrawn = 0;
    std::size_t modelsCulled = 0;
};

class FrameBuilder {
  public:
    explicit FrameBuilder(DevLog& log, const FontFiles& fonts = {});

    // The frame of `scene` for a framebuffer of width x height pixels, its UI laid out clear of
    // the screen's `insets`. Valid until the next call.
    const RenderFrame& build(const Scene& scene, int width, int height, SafeInsets insets = {});
    const FrameCounts& counts() const { return counts_; }

  private:
    void buildWorld(const Scene& scene);
    void showTerrain(const Terrain& terrain, const Sight& sight);
    void castShadows(const Terrain& terrain);
    void warnOnce(const std::string& line);

    DevLog& log_;
    GlyphAtlas atlas_;
    ModelPlacer placer_;
    PartTriangles partTriangles_;
    TextureLayers layers_;
    TerrainShape terrain_;
    UiPainter painter_;
    RenderFrame frame_;
    FrameCounts counts_;
    std::unordered_set<std::string> warned_;
};

// The lighting of a scene's first active Sun, or of a clear noon when it has none.
Lighting lightingOf(const Sun* sun);

}  // namespace prowl
