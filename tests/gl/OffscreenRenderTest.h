#pragma once
// The base of every test that draws with the game's renderer: on top of OffscreenGlTest's context,
// a renderer and a small square off-screen picture, kSide pixels across, to draw it into and read
// back. A fixture that adds its own set-up calls OffscreenRenderTest::SetUp() first and stops if it
// failed.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlRenderer.h"
#include "platform/render/Screenshot.h"
#include "tests/gl/OffscreenGlTest.h"

namespace prowl::test {

// The side of the picture, in pixels.
inline constexpr int kSide = 16;

// The corners of a triangle over the whole picture in clip space (x, y from -1 to 3), in both
// windings, so whichever the renderer culls the other covers it.
inline std::vector<Vec3> coveringCorners() {
    const Vec3 corners[] = {{-1, -1, 0.5f}, {3, -1, 0.5f}, {-1, 3, 0.5f}};
    std::vector<Vec3> out;
    for (int order : {0, 1})
        for (int i = 0; i < 3; ++i) out.push_back(corners[order == 0 ? i : 2 - i]);
    return out;
}

// The two triangles of a UI quad over the whole picture, in UI units of a kSide-wide screen.
inline std::vector<Vec2> coveringQuad() {
    return {Vec2{0, 0}, Vec2{kSide, 0}, Vec2{0, kSide}, Vec2{kSide, 0}, Vec2{kSide, kSide}, Vec2{0, kSide}};
}

class OffscreenRenderTest : public OffscreenGlTest {
  protected:
    using Colour = std::array<int, 3>;

    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        target_ = OffscreenTarget::create(kSide, kSide, error);
        ASSERT_TRUE(target_) << error;
        renderer_ = newRenderer();
        ASSERT_TRUE(renderer_);
    }

    // Another renderer in the same context, drawing into the same picture; nullptr (and a failed
    // test) when the driver refuses it.
    std::unique_ptr<GlRenderer> newRenderer() {
        std::string error;
        auto made = GlRenderer::create(nullptr, error);
        EXPECT_TRUE(made) << error;
        target_->bind();
        return made;
    }

    // The picture of `frame` drawn by `by`: RGBA8, the top row first.
    std::vector<std::uint8_t> picture(GlRenderer& by, const RenderFrame& frame) {
        target_->bind();
        by.draw(frame);
        return target_->read();
    }

    // The colour of pixel (x, y) of `pixels`, from the top left.
    static Colour colourAt(const std::vector<std::uint8_t>& pixels, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    // The colour in the middle of the picture of `frame`, drawn by `by`.
    Colour drawn(GlRenderer& by, const RenderFrame& frame) {
        return colourAt(picture(by, frame), kSide / 2, kSide / 2);
    }
    // The same, drawn by the fixture's renderer.
    Colour drawn(const RenderFrame& frame) { return drawn(*renderer_, frame); }

    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<OffscreenTarget> target_;
};

}  // namespace prowl::test
