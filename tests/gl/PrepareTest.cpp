// A renderer that drew its start-up frame of nothing (GlRenderer::prepare) draws every later frame
// as a fresh one does: the terrain and the glyphs that frame uploaded in place of the real ones
// are uploaded again, whatever their revisions, and the start-up leaves no GL error behind.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlRenderer.h"
#include "platform/render/Screenshot.h"
#include "tests/gl/OffscreenGlTest.h"

namespace prowl {
namespace {

constexpr int kSide = 16;

// The corners of a triangle over the whole picture, in both windings, so whichever the renderer
// culls the other covers it.
std::vector<Vec3> coveringCorners() {
    const Vec3 corners[] = {{-1, -1, 0.5f}, {3, -1, 0.5f}, {-1, 3, 0.5f}};
    std::vector<Vec3> out;
    for (int order : {0, 1})
        for (int i = 0; i < 3; ++i) out.push_back(corners[order == 0 ? i : 2 - i]);
    return out;
}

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
    for (Vec2 p :
         {Vec2{0, 0}, Vec2{kSide, 0}, Vec2{0, kSide}, Vec2{kSide, 0}, Vec2{kSide, kSide}, Vec2{0, kSide}})
        frame.ui.push_back({.position = p,
                            .local = {0.5f, 0.5f},
                            .color = {1, 0, 0, 1},
                            .kind = static_cast<float>(UiShape::Glyph)});
    return frame;
}

class Prepare : public test::OffscreenGlTest {
  protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        target_ = OffscreenTarget::create(kSide, kSide, error);
        ASSERT_TRUE(target_) << error;
    }
    std::unique_ptr<GlRenderer> renderer(bool prepared) {
        std::string error;
        auto made = GlRenderer::create(nullptr, error);
        EXPECT_TRUE(made) << error;
        target_->bind();
        if (made && prepared) made->prepare();
        return made;
    }
    // The colour in the middle of the picture of `frame`.
    std::array<int, 3> drawn(GlRenderer& by, const RenderFrame& frame) {
        target_->bind();
        by.draw(frame);
        const std::vector<std::uint8_t> pixels = target_->read();
        const std::size_t at = (static_cast<std::size_t>(kSide / 2) * kSide + kSide / 2) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    std::unique_ptr<OffscreenTarget> target_;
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
        auto fresh = renderer(false);
        auto prepared = renderer(true);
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
