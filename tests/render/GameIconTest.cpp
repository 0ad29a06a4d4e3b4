// The window's icon drawn in code: the lion's face of web/icon.svg, its shapes where the picture
// has them, every pixel opaque.

#include <gtest/gtest.h>

#include "platform/render/GameIcon.h"

using namespace prowl;

TEST(GameIcon, ShowsTheLionsFaceWhereThePictureHasIt) {
    constexpr int kSide = 128;
    const auto pixels = drawGameIcon(kSide);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kSide * kSide * 4));
    struct Spot {
        const char* what;
        int x, y;  // on the picture's 512-unit square
        unsigned rgb;
    };
    const Spot spots[] = {
        {"the evening green in the corner", 20, 20, 0x1d2b1f},
        {"the mane beside the face", 256 - 135, 262, 0x8a4b1c},
        {"the fur of the brow", 256, 262 - 60, 0xe8a33d},
        {"the left eye", 256 - 40, 262 - 18, 0x2a1a0c},
        {"the muzzle", 256 + 30, 262 + 62, 0xf4ecd8},
        {"the nose", 256, 262 + 40, 0x2a1a0c},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.what);
        const auto at = static_cast<std::size_t>(((s.y * kSide / 512) * kSide + s.x * kSide / 512) * 4);
        EXPECT_EQ(pixels[at], (s.rgb >> 16) & 0xff);
        EXPECT_EQ(pixels[at + 1], (s.rgb >> 8) & 0xff);
        EXPECT_EQ(pixels[at + 2], s.rgb & 0xff);
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i], 255);
    EXPECT_EQ(drawGameIcon(16).size(), 16u * 16u * 4u);
}
