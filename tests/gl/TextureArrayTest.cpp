// The renderer's textures hold what is in use and grow as more comes, drawn into a small
// off-screen picture: a layer of the texture array filled before the array grew still shows its
// texture after, and so does a glyph baked before the glyph texture grew.

#include <gtest/gtest.h>

#include <algorithm>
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

// A 64-wide atlas of kAtlasRows rows, filled (255: inside the outline) in rows [first, end) of
// its top `rows` rows.
constexpr int kAtlasRows = 1024;
AtlasImage atlasWithBand(int rows, int first, int end, std::uint64_t revision) {
    AtlasImage atlas{.width = 64,
                     .height = kAtlasRows,
                     .pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(64 * rows), 0),
                     .revision = revision};
    for (int row = first; row < end; ++row)
        std::fill_n(atlas.pixels.begin() + 64 * row, 64, std::uint8_t{255});
    return atlas;
}

// A frame without a camera whose UI is one glyph over the whole picture, in red, every corner of
// it sampling the atlas at `row` (its middle, in the atlas's uv).
RenderFrame glyphOver(const AtlasImage& atlas, float row) {
    RenderFrame frame;
    frame.width = frame.height = kSide;
    frame.uiSize = {kSide, kSide};
    frame.glyphs = &atlas;
    const Vec2 uv{0.5f, row / kAtlasRows};
    for (Vec2 p :
         {Vec2{0, 0}, Vec2{kSide, 0}, Vec2{0, kSide}, Vec2{kSide, 0}, Vec2{kSide, kSide}, Vec2{0, kSide}})
        frame.ui.push_back(
            {.position = p, .local = uv, .color = {1, 0, 0, 1}, .kind = static_cast<float>(UiShape::Glyph)});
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

TEST_F(TextureArray, AGlyphBakedBeforeTheGlyphTextureGrowsStillDraws) {
    // Rows 40 to 56 of the atlas's first 60: a small texture (the rows in use, a power of two) that
    // reads the atlas's uv as if it were the whole atlas would sample row 3 there, which is empty.
    const AtlasImage small = atlasWithBand(60, 40, 56, 1);
    const auto red = drawn(glyphOver(small, 48.0f));
    EXPECT_GT(red[0], 200) << "the glyph's ink";
    EXPECT_LT(red[1], 20);
    EXPECT_LT(drawn(glyphOver(small, 20.0f))[0], 20) << "an empty row of the atlas draws nothing";

    // More glyphs below: the texture grows past 256 rows, and the first glyph keeps its texels.
    AtlasImage grown = atlasWithBand(300, 40, 56, 2);
    std::fill_n(grown.pixels.begin() + 64 * 280, 64 * 10, std::uint8_t{255});
    EXPECT_EQ(drawn(glyphOver(grown, 48.0f)), red);
    EXPECT_EQ(drawn(glyphOver(grown, 285.0f)), red) << "the new glyph";
    EXPECT_LT(drawn(glyphOver(grown, 270.0f))[0], 20);
}

}  // namespace
}  // namespace prowl
