// The renderer's textures hold what is in use and grow as more comes, drawn into a small
// off-screen picture: a layer of the texture array filled before the array grew still shows its
// texture after, and so does a glyph baked before the glyph texture grew.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/TextureLayers.h"
#include "tests/gl/OffscreenRenderTest.h"

namespace prowl {
namespace {

using test::coveringCorners;
using test::coveringQuad;
using test::kSide;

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
    for (Vec3 p : coveringCorners())
        frame.partVertices.push_back({.position = p,
                                      .normal = {0, 127, 0, 0},
                                      .colorLayer = {255, 255, 255, static_cast<std::uint8_t>(layer)},
                                      .uv = {p.x, p.y}});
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
    for (Vec2 p : coveringQuad())
        frame.ui.push_back(
            {.position = p, .local = uv, .color = {1, 0, 0, 1}, .kind = static_cast<float>(UiShape::Glyph)});
    return frame;
}

using TextureArray = test::OffscreenRenderTest;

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
