#pragma once
// Draws RenderFrames with OpenGL ES 3.0 (WebGL2 as well): every part of every model in one draw,
// the terrain's chunks in sight, the sky, the shadows, then the whole UI in one draw. A frame of a
// level stays under ten draw calls however many animals, trees and props it shows.
//
// Faults of GL (a program the driver refuses, an error raised while drawing, a lost context)
// are reported once each through the given report, so they reach the log and standard error.

#include <GLES3/gl3.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderFrame.h"

namespace prowl {

class GlRenderer {
  public:
    using Report = std::function<void(const std::string& line)>;

    // The renderer's programs handed to the driver in the current context, compiling while the
    // caller goes on (a browser compiles them in its GPU process); create() waits for them.
    // Programs kept by `programs` are linked from it instead of compiled, and those compiled
    // are given to it (none: every one is compiled); it outlives the Start.
    class Start {
      public:
        explicit Start(ProgramStore* programs = nullptr);

      private:
        friend class GlRenderer;
        std::vector<PendingProgram> programs_;
    };

    // Builds the programs, meshes and textures in the current context; nullptr with the reason
    // in `error` when the context cannot run them. Programs kept by `programs` are linked from
    // it instead of compiled, and those compiled are given to it (none: every one is compiled).
    static std::unique_ptr<GlRenderer> create(Report report, std::string& error,
                                              ProgramStore* programs = nullptr);
    // The same with the programs of `start`, made earlier in this context.
    static std::unique_ptr<GlRenderer> create(Start start, Report report, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws each kind of geometry once, at no size, into the framebuffer bound now, and waits for
    // it. A driver builds a program's pipeline for its state on its first draw (llvmpipe compiles
    // part of it on every start, whatever it keeps on disk): done before a level is loaded, the
    // compiler's scratch memory is freed for the level to use instead of adding to its peak, and
    // the level's first frame compiles nothing. Leaves nothing of itself for later frames.
    void prepare();
    // Draws `frame` into the framebuffer bound now, over all of it.
    void draw(const RenderFrame& frame);
    // The same in two steps: the world (the clear, the terrain, the models, the sky, the shadows)
    // into the framebuffer bound now, over all of it, then the UI over whatever is bound then. A
    // host that draws into a multisampled target of its own resolves the world between the two:
    // the UI smooths its own edges, so drawn over the resolved picture each of its pixels is
    // blended once instead of once a sample, and looks the same.
    void drawWorld(const RenderFrame& frame);
    void drawUi(const RenderFrame& frame);
    // Draw calls and vertices of the last frame drawn.
    int drawCalls() const { return drawCalls_; }
    std::uint64_t vertices() const { return vertices_; }
    // Whether the context was lost: nothing more can be drawn with it.
    bool contextLost() const { return lost_; }
    // The driver's name for itself ("llvmpipe", a GPU), for the stats.
    const std::string& device() const { return device_; }

  private:
    struct Programs {
        GlProgram parts, terrain, shadow, sky, ui;
    };
    GlRenderer(Report report, Programs programs);
    void createResources();
    void createVertexArrays();
    void createTextures();
    // (Re)makes the texture array with room for `layers`, filled with every layer known so far.
    void makeTextureArray(int layers);
    void uploadTextures(const RenderFrame& frame);
    // Fills `layer` with `texture`, resampled to the layers' size; false (and said once) when the
    // texture has too few pixels.
    bool fillLayer(int layer, const Texture& texture);
    // Fills `layer` of the texture array with 64 x 64 RGBA8 `pixels` and every mipmap level below.
    void uploadLayer(int layer, std::vector<std::uint8_t> pixels);
    void uploadGlyphs(const AtlasImage& atlas);
    void setWorldUniforms(GlProgram& program, const RenderFrame& frame);
    void drawParts(const RenderFrame& frame);
    void drawTerrain(const RenderFrame& frame);
    void drawSky(const RenderFrame& frame);
    void drawShadows(const RenderFrame& frame);
    void paintUi(const RenderFrame& frame);
    void counted(std::uint64_t vertices);
    void checkErrors();
    void reportOnce(const std::string& line);

    Report report_;
    Programs programs_;
    GLuint partsVao_ = 0, partsBuffer_ = 0;
    GLuint terrainVao_ = 0, terrainBuffer_ = 0;
    const TerrainMesh* terrainShown_ = nullptr;
    std::uint64_t terrainRevision_ = 0;
    GLuint shadowVao_ = 0, cornerBuffer_ = 0, shadowBuffer_ = 0;
    GLuint skyVao_ = 0;
    GLuint uiVao_ = 0, uiBuffer_ = 0;
    GLuint textures_ = 0, glyphs_ = 0;
    int textureCapacity_ = 0;                                    // layers of the array
    std::vector<std::shared_ptr<const Texture>> layerTextures_;  // each filled layer's texture
    std::uint64_t glyphRevision_ = 0;
    int glyphsWidth_ = 0, glyphsHeight_ = 0;  // the glyph texture's size, once made
    float glyphsScale_ = 1.0f;                // the atlas's height over the texture's
    std::uint64_t framesDrawn_ = 0;
    int drawCalls_ = 0;
    std::uint64_t vertices_ = 0;
    bool lost_ = false;
    std::string device_;
    std::set<std::string> reported_;
};

}  // namespace prowl
