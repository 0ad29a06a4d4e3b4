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

// A recipe's pixels are part of the game's look: a faster way of making them must make the same
// bytes. Every pattern, with and without grain, a scale that is no power of two, a lattice finer
// than the texture's pixels, the smallest and a large size.
TEST(Texture, RecipesKeepTheirPixelsToTheByte) {
    const struct {
        TextureRecipe recipe;
        std::uint64_t pixelsHash;
    } cases[] = {
        {{.pattern = Pattern::Noise,
          .base = {0.9f, 0.8f, 0.6f},
          .accent = {0.1f, 0.05f, 0.0f},
          .scale = 4,
          .amount = 0.6f,
          .grain = 0.3f,
          .seed = 7,
          .size = 64},
         0xe75e1937fdef2a4eull},
        {{.pattern = Pattern::Stripes,
          .base = {0.9f, 0.7f, 0.3f},
          .accent = {0.2f, 0.1f, 0.05f},
          .scale = 5,
          .amount = 0.4f,
          .grain = 0.0f,
          .seed = 11,
          .size = 32},
         0x783f9ac337c0ca53ull},
        {{.pattern = Pattern::Spots,
          .base = {0.8f, 0.6f, 0.3f},
          .accent = {0.3f, 0.2f, 0.1f},
          .scale = 3,
          .amount = 0.5f,
          .grain = 0.2f,
          .seed = 3,
          .size = 64},
         0xfa1cd5bbd31aa0a5ull},
        {{.pattern = Pattern::Noise,
          .base = {0.5f, 0.6f, 0.2f},
          .accent = {0.1f, 0.3f, 0.1f},
          .scale = 100,
          .amount = 0.8f,
          .grain = 0.5f,
          .seed = 5,
          .size = 16},
         0x7e9dfddc1aca2953ull},
        {{.pattern = Pattern::Spots,
          .base = {1, 1, 1},
          .accent = {0, 0, 0},
          .scale = 6,
          .amount = 0.3f,
          .grain = 0.0f,
          .seed = 9,
          .size = 128},
         0x0181863ce0895772ull},
        {{.pattern = Pattern::Solid,
          .base = {0.4f, 0.3f, 0.2f},
          .accent = {0, 0, 0},
          .scale = 4,
          .amount = 0.5f,
          .grain = 0.4f,
          .seed = 2,
          .size = 4},
         0xea7b7feb686cf00bull},
    };
    for (const auto& c : cases) {
        std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the RGBA bytes
        for (std::uint8_t byte : generatePixels(c.recipe)) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
        EXPECT_EQ(hash, c.pixelsHash)
            << "pattern " << static_cast<int>(c.recipe.pattern) << ", seed " << c.recipe.seed;
    }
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
