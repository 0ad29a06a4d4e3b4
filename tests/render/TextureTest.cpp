// Textures made from recipes: the same pixels from the same recipe, seamless edges, patterns that
// cover what their amount says.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Texture.h"

using namespace prowl;

namespace {

using Pattern = TextureRecipe::Pattern;

// Base is lighter than accent in every channel, so a pixel's red tells how far it has gone over to
// the accent. Grain is off by default, which leaves the pattern as the one thing that changes the
// red.
TextureRecipe recipe(Pattern pattern, float amount, std::uint32_t seed = 7) {
    return {.pattern = pattern,
            .base = {0.9f, 0.8f, 0.6f},
            .accent = {0.1f, 0.05f, 0.0f},
            .scale = 4.0f,
            .amount = amount,
            .grain = 0.0f,
            .seed = seed,
            .size = 64};
}

// How far each pixel's red is from the base's towards the accent's, 0..1, averaged.
float accentShare(const std::vector<std::uint8_t>& px, const TextureRecipe& r) {
    double sum = 0.0;
    // With these colours the base's red is 229.5 and the accent's 25.5, a span of 204. A pixel of
    // 128 adds 101.5 / 204, about 0.5, so blended edges count in part.
    for (std::size_t i = 0; i < px.size(); i += 4)
        sum += (static_cast<double>(r.base.r) * 255.0 - px[i]) /
               (static_cast<double>(r.base.r - r.accent.r) * 255.0);
    return static_cast<float>(sum / static_cast<double>(px.size() / 4));
}

// The largest step in red between neighbouring pixels: inside the texture, and across its wrap
// (last column to first, last row to first).
std::pair<int, int> largestSteps(const std::vector<std::uint8_t>& px, int size) {
    // The remainders bring column or row `size` back to 0, so the neighbour past the last one is
    // the first, as when the texture is tiled.
    auto red = [&](int x, int y) {
        return static_cast<int>(px[static_cast<std::size_t>((y % size * size + x % size) * 4)]);
    };
    int inside = 0, across = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int& right = x == size - 1 ? across : inside;
            right = std::max(right, std::abs(red(x, y) - red(x + 1, y)));
            int& below = y == size - 1 ? across : inside;
            below = std::max(below, std::abs(red(x, y) - red(x, y + 1)));
        }
    return {inside, across};
}

TEST(Texture, TheSameRecipeGivesTheSamePixelsAndAnotherSeedOthers) {
    for (Pattern pattern : {Pattern::Noise, Pattern::Stripes, Pattern::Spots}) {
        const auto a = generatePixels(recipe(pattern, 0.5f, 7));
        // Generated a second time in the same run, so state kept from one call to the next would
        // show up as a difference.
        EXPECT_EQ(a, generatePixels(recipe(pattern, 0.5f, 7))) << static_cast<int>(pattern);
        EXPECT_NE(a, generatePixels(recipe(pattern, 0.5f, 8))) << static_cast<int>(pattern);
    }
}

// The amount is 1, yet no accent may show. 0.9 * 255 is 229.5 and comes out as 230, while 0.8 and
// 0.6 give 204 and 153 exactly.
TEST(Texture, SolidIsTheBaseColourEverywhere) {
    TextureRecipe r = recipe(Pattern::Solid, 1.0f);
    r.size = 8;
    const auto px = generatePixels(r);
    ASSERT_EQ(px.size(), 8u * 8u * 4u);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        EXPECT_EQ(px[i], 230);
        EXPECT_EQ(px[i + 1], 204);
        EXPECT_EQ(px[i + 2], 153);
        EXPECT_EQ(px[i + 3], 255);
    }
}

TEST(Texture, EveryPatternWrapsWithoutASeam) {
    for (Pattern pattern : {Pattern::Noise, Pattern::Stripes, Pattern::Spots}) {
        TextureRecipe r = recipe(pattern, 0.5f);
        r.grain = 0.3f;
        const auto [inside, across] = largestSteps(generatePixels(r), r.size);
        // The seam is measured against the texture's own largest inner step, so no fixed limit is
        // needed for soft and hard patterns. Grain is switched on because it has to wrap as well.
        EXPECT_LE(across, inside) << "pattern " << static_cast<int>(pattern);
    }
}

TEST(Texture, StripesAndSpotsCoverAboutTheirAmount) {
    for (Pattern pattern : {Pattern::Stripes, Pattern::Spots})
        for (float amount : {0.2f, 0.5f}) {
            const TextureRecipe r = recipe(pattern, amount);
            // The tolerance accepts 0.08 to 0.32 for the first amount and 0.38 to 0.62 for the
            // second. The two ranges do not meet, so a pattern that ignored its amount would fail
            // one of them.
            EXPECT_NEAR(accentShare(generatePixels(r), r), amount, 0.12f)
                << static_cast<int>(pattern) << " at " << amount;
        }
}

}  // namespace
