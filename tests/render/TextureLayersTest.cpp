// Textures' layers of the texture array: one per texture, uploaded once, white for none, and a
// full array draws the rest untextured instead of overwriting a layer in use.

#include <gtest/gtest.h>

#include "platform/render/TextureLayers.h"

using namespace prowl;

TEST(TextureLayers, EachTextureGetsOneLayerUploadedOnce) {
    TextureLayers layers;
    auto a = std::make_shared<Texture>(), b = std::make_shared<Texture>();
    EXPECT_EQ(layers.layerOf(nullptr), 0);
    const int la = layers.layerOf(a), lb = layers.layerOf(b);
    EXPECT_NE(la, 0);
    EXPECT_NE(lb, 0);
    EXPECT_NE(la, lb);
    EXPECT_EQ(layers.layerOf(a), la);
    const auto uploads = layers.takeUploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].layer, la);
    EXPECT_EQ(uploads[0].texture.get(), a.get());
    EXPECT_TRUE(layers.takeUploads().empty());
}

TEST(TextureLayers, AFullArrayGivesTheWhiteLayer) {
    TextureLayers layers;
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 1; i < kTextureLayerCount; ++i) {
        textures.push_back(std::make_shared<Texture>());
        EXPECT_EQ(layers.layerOf(textures.back()), i);
    }
    EXPECT_TRUE(layers.full());
    EXPECT_EQ(layers.layerOf(std::make_shared<Texture>()), 0);
    EXPECT_EQ(layers.layerOf(textures.front()), 1) << "textures with a layer keep it";
}

TEST(TextureLayers, ResamplingKeepsEachTexelsColour) {
    // 2 x 2: red, green / blue, white.
    const std::vector<std::uint8_t> small = {255, 0, 0,   255, 0,   255, 0,   255,
                                             0,   0, 255, 255, 255, 255, 255, 255};
    const auto big = resampleSquare(small, 2, 4);
    ASSERT_EQ(big.size(), 4u * 4u * 4u);
    auto at = [&](int x, int y) { return big[static_cast<std::size_t>((y * 4 + x) * 4)]; };
    EXPECT_EQ(at(0, 0), 255);  // red
    EXPECT_EQ(at(1, 1), 255);
    EXPECT_EQ(at(2, 0), 0);    // green's red channel
    EXPECT_EQ(at(3, 3), 255);  // white
    const auto shrunk = resampleSquare(big, 4, 2);
    EXPECT_EQ(shrunk, small);
    EXPECT_EQ(resampleSquare({1, 2, 3}, 2, 2), std::vector<std::uint8_t>(16, 255)) << "too few pixels: white";
}

TEST(TextureLayers, HalvingAveragesEachTwoByTwo) {
    // 2 x 2: red, green / blue, white, each with its own alpha.
    const std::vector<std::uint8_t> square = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 1};
    EXPECT_EQ(halveSquare(square, 2), (std::vector<std::uint8_t>{128, 128, 128, 128}));

    // A 64 x 64 checkerboard of black and white becomes mid grey at every level down to 1 x 1.
    std::vector<std::uint8_t> level(64 * 64 * 4);
    for (std::size_t i = 0; i < level.size(); ++i) level[i] = ((i / 4 % 64 + i / 4 / 64) % 2) ? 255 : 0;
    for (int size = 64; size > 1; size /= 2) level = halveSquare(level, size);
    ASSERT_EQ(level.size(), 4u);
    EXPECT_EQ(level, (std::vector<std::uint8_t>{128, 128, 128, 128}));
}
