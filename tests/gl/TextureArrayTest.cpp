// The renderer's texture array has the layers in use and grows as textures come: a layer filled
// before the array grew still shows its texture after, drawn into a small off-screen picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TextureLayers.h"
#include "tests/gl/OffscreenGlTest.h"

namespace prowl {
namespace {

constexpr int kSide = 16;

std::shared_ptr<Texture> solid(Vec3 colour) {
    auto texture = std::make_shared<Texture>();
    texture->id = "texture:test/solid";
    texture->recipe = {.pattern = TextureRecipe::Pattern::Solid, .base = colour, .size = 64};
    return texture;
}

// A frame whose parts cover the whole picture with `layer`, lit from straight above.
RenderFrame coveredBy(int layer) {
    RenderFrame frame;
    frame.width = frame.height = kSide;
    frame.view.hasCamera = true;
    frame.skyBottom = 1.0f;  // no sky
    frame.light.towardSun = {0.0f, 1.0f, 0.0f};
    const Vec3 corners[] = {{-1, -1, 0.5f}, {3, -1, 0.5f}, {-1, 3, 0.5f}};
    // Both windings, so whichever the renderer culls the other covers the picture.
    for (int order : {0, 1})
        for (int i = 0; i < 3; ++i) {
            const Vec3 p = corners[order == 0 ? i : 2 - i];
            frame.partVertices.push_back({.position = p,
                                          .normal = {0, 127, 0, 0},
                                          .colorLayer = {255, 255, 255, static_cast<std::uint8_t>(layer)},
                                          .uv = {p.x, p.y}});
        }
    return frame;
}

class TextureArray : public test::OffscreenGlTest {
  protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        renderer_ = GlRenderer::create(nullptr, error);
        ASSERT_TRUE(renderer_) << error;
        target_ = OffscreenTarget::create(kSide, kSide, error);
        ASSERT_TRUE(target_) << error;
    }
    // The colour in the middle of the picture of `frame`.
    std::array<int, 3> drawn(const RenderFrame& frame) {
        target_->bind();
        renderer_->draw(frame);
        const std::vector<std::uint8_t> pixels = target_->read();
        const std::size_t at = (static_cast<std::size_t>(kSide / 2) * kSide + kSide / 2) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<OffscreenTarget> target_;
};

TEST_F(TextureArray, LayersFilledBeforeItGrowsKeepTheirTextures) {
    static_assert(kTextureLayerStep < 9 && 9 < kTextureLayerCount, "layer 9 makes the array grow");
    RenderFrame first = coveredBy(1);
    first.uploads = {{.layer = 1, .texture = solid({1.0f, 0.0f, 0.0f})}};
    const auto red = drawn(first);
    EXPECT_GT(red[0], 100) << "red";
    EXPECT_LT(red[2], 20);

    RenderFrame growing = coveredBy(1);
    growing.uploads = {{.layer = 9, .texture = solid({0.0f, 0.0f, 1.0f})}};
    EXPECT_EQ(drawn(growing), red) << "layer 1 is still red in the larger array";
    const auto blue = drawn(coveredBy(9));
    EXPECT_GT(blue[2], 100) << "blue";
    EXPECT_LT(blue[0], 20);
    const auto white = drawn(coveredBy(0));
    EXPECT_GT(white[0], 100) << "layer 0 stays white";
    EXPECT_EQ(white[0], white[2]);
}

}  // namespace
}  // namespace prowl
