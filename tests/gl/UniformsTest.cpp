// A program sends a uniform's value only when it differs from the one it holds: frame after
// frame, a value changed and changed back again still reaches the picture.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/gl/OffscreenRenderTest.h"

namespace prowl {
namespace {

using test::coveringCorners;
using test::kSide;

// A frame whose parts cover the whole picture in white, lit by a sun `towardSun`, and whose UI is
// a red box over the left half of a screen `uiSide` units across (all of it at kSide / 2).
RenderFrame frameOf(Vec3 towardSun, float uiSide) {
    RenderFrame frame;
    frame.width = frame.height = kSide;
    frame.view.hasCamera = true;
    frame.skyBottom = 1.0f;  // no sky
    frame.light.towardSun = towardSun;
    frame.light.sunColor = {1.0f, 1.0f, 1.0f};
    frame.light.skyColor = frame.light.groundColor = {0.0f, 0.0f, 0.0f};
    for (Vec3 p : coveringCorners())
        frame.partVertices.push_back(
            {.position = p, .normal = {0, 127, 0, 0}, .colorLayer = {255, 255, 255, 0}});
    frame.uiSize = {uiSide, uiSide};
    const float half = kSide / 4.0f;
    for (Vec2 p : {Vec2{0, 0}, Vec2{kSide / 2, 0}, Vec2{0, kSide}, Vec2{kSide / 2, 0}, Vec2{kSide / 2, kSide},
                   Vec2{0, kSide}})
        frame.ui.push_back({.position = p,
                            .local = {p.x - half, p.y - 2.0f * half},
                            .color = {1, 0, 0, 1},
                            .shape = {half, 2.0f * half, 0.0f, 0.0f},
                            .kind = static_cast<float>(UiShape::RoundedBox)});
    return frame;
}

class Uniforms : public test::OffscreenRenderTest {
  protected:
    // The colours of the picture of `frame` near its left and its right edge, half way down.
    std::array<Colour, 2> drawnAtSides(const RenderFrame& frame) {
        const std::vector<std::uint8_t> pixels = picture(*renderer_, frame);
        return {colourAt(pixels, 1, kSide / 2), colourAt(pixels, kSide - 2, kSide / 2)};
    }
};

TEST_F(Uniforms, AValueChangedAndChangedBackReachesEveryFrame) {
    const Vec3 above{0.0f, 1.0f, 0.0f}, below{0.0f, -1.0f, 0.0f};
    const float whole = kSide, half = kSide / 2.0f;
    struct Step {
        Vec3 sun;
        float uiSide;
        bool lit;     // the sun on the parts
        bool allRed;  // the box over the whole picture, not just its left half
        const char* what;
    } steps[] = {
        {above, whole, true, false, "first frame"},
        {above, whole, true, false, "the same again"},
        {below, half, false, true, "both changed"},
        {below, half, false, true, "held"},
        {above, whole, true, false, "both changed back"},
        {above, half, true, true, "only the UI's screen changed"},
        {below, half, false, true, "only the sun changed"},
        {above, whole, true, false, "back to the first"},
    };
    for (const Step& s : steps) {
        const auto [left, right] = drawnAtSides(frameOf(s.sun, s.uiSide));
        EXPECT_GT(left[0], 200) << s.what << ": the box on the left";
        EXPECT_LT(left[1], 20) << s.what;
        if (s.allRed) {
            EXPECT_LT(right[1], 20) << s.what << ": the box reaches the right";
        } else if (s.lit) {
            EXPECT_GT(right[1], 100) << s.what << ": the parts in the sun";
        } else {
            EXPECT_LT(right[1], 20) << s.what << ": the parts in the dark";
            EXPECT_LT(right[0], 20) << s.what;
        }
    }
}

}  // namespace
}  // namespace prowl
