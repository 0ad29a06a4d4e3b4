// A renderer that drew its start-up frame of nothing (GlRenderer::prepare) draws every later frame
// as a fresh one does: the terrain and the glyphs that frame uploaded in place of the real ones
// are uploaded again, whatever their revisions, and the start-up leaves no GL error behind.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/gl/OffscreenRenderTest.h"

namespace prowl {
namespace {

using test::coveringCorners;
using test::coveringQuad;
using test::kSide;

// A frame whose terrain, green and lit from straight above, covers the picture; revision 1, the
// first a terrain shape gives.
RenderFrame terrainOver(TerrainMesh& mesh) {
    mesh.vertices.clear();
    for (Vec3 p : coveringCorners())
        mesh.vertices.push_back(TerrainVertex::of(p, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}));
    mesh.revision = 1;
    RenderFrame frame;
    frame.width = frame.height = kSide;
    frame.view.hasCamera = true;
    frame.skyBottom = 1.0f;  // no sky
    frame.light.towardSun = {0.0f, 1.0f, 0.0f};
    frame.terrain = &mesh;
    frame.terrainInSight.push_back({.first = 0, .count = static_cast<std::uint32_t>(mesh.vertices.size())});
    return frame;
}

// A frame without a camera whose UI is one red glyph over the picture, sampling the middle of a
// 64 x 64 atlas that is ink all over; revision 1, the first an atlas gives.
RenderFrame glyphOver(const AtlasImage& atlas) {
    RenderFrame frame;
    frame.width = frame.height = kSide;
    frame.uiSize = {kSide, kSide};
    frame.glyphs = &atlas;
    for (Vec2 p : coveringQuad())
        frame.ui.push_back({.position = p,
                            .local = {0.5f, 0.5f},
                            .color = {1, 0, 0, 1},
                            .kind = static_cast<float>(UiShape::Glyph)});
    return frame;
}

// A renderer that drew the start-up frame, bound to the picture as a fresh one is.
class Prepare : public test::OffscreenRenderTest {
  protected:
    std::unique_ptr<GlRenderer> preparedRenderer() {
        auto made = newRenderer();
        if (made) made->prepare();
        return made;
    }
};

TEST_F(Prepare, APreparedRendererDrawsEveryFrameAsAFreshOneDoes) {
    TerrainMesh ground;
    const AtlasImage ink{
        .width = 64, .height = 64, .pixels = std::vector<std::uint8_t>(64 * 64, 255), .revision = 1};
    struct Case {
        const char* what;
        RenderFrame frame;
        int channel;  // the colour it shows
    };
    const Case cases[] = {{"the terrain", terrainOver(ground), 1}, {"a glyph", glyphOver(ink), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fresh = newRenderer();
        auto prepared = preparedRenderer();
        ASSERT_TRUE(fresh && prepared);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const auto expected = drawn(*fresh, c.frame);
        EXPECT_GT(expected[static_cast<std::size_t>(c.channel)], 100) << "the fresh renderer shows it";
        EXPECT_EQ(drawn(*prepared, c.frame), expected);
        EXPECT_EQ(prepared->drawCalls(), fresh->drawCalls()) << "only the frame's own draws are counted";
    }
}

}  // namespace
}  // namespace prowl
