// A blob shadow lies on the ground it falls on: drawn in the same plane, it wins the depth test
// against that ground at every distance and down to grazing views, and it still loses to what
// stands in front of it.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlRenderer.h"
#include "platform/render/Screenshot.h"
#include "tests/gl/OffscreenGlTest.h"

namespace prowl {
namespace {

// Pixels across the picture: the shadow is pulled nearer by its depth slope over pixels, so a
// grazing view needs pixels as small as a window's to tell a pull that is right from one too far.
constexpr int kPictureSide = 256;

// Flat ground at y = 0, green, over 2 km each way, in both windings so none is culled; with
// `wallAt`, a wall across the view at that distance before the middle, up to 3 m high.
void groundWith(TerrainMesh& mesh, float wallAt) {
    mesh.vertices.clear();
    const Vec3 green{0.0f, 1.0f, 0.0f}, up{0.0f, 1.0f, 0.0f}, toward{0.0f, 0.0f, -1.0f};
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec3 color) {
        for (Vec3 p : {a, b, c, a, c, d, a, c, b, a, d, c})
            mesh.vertices.push_back(TerrainVertex::of(p, n, color));
    };
    constexpr float kFar = 2000.0f;
    quad({-kFar, 0, -kFar}, {kFar, 0, -kFar}, {kFar, 0, kFar}, {-kFar, 0, kFar}, up, green);
    if (wallAt > 0.0f)
        quad({-kFar, 0, -wallAt}, {kFar, 0, -wallAt}, {kFar, 3, -wallAt}, {-kFar, 3, -wallAt}, toward,
             {0.0f, 0.0f, 1.0f});
    mesh.revision += 1;
}

// The eye `distance` from the origin, `elevation` degrees over the ground, looking at the origin
// from -z; the ground's fog pushed out of the way.
RenderFrame viewOfOrigin(const TerrainMesh& mesh, float distance, float elevation) {
    RenderFrame frame;
    frame.width = frame.height = kPictureSide;
    const float up = glm::radians(elevation);
    frame.view.hasCamera = true;
    frame.view.eye = {0.0f, distance * std::sin(up), -distance * std::cos(up)};
    frame.view.view = glm::lookAt(frame.view.eye, Vec3{0.0f}, Vec3{0.0f, 1.0f, 0.0f});
    frame.view.projection = glm::perspective(glm::radians(55.0f), 1.0f, 0.3f, 4000.0f);
    frame.view.viewProjection = frame.view.projection * frame.view.view;
    frame.skyBottom = 1.0f;  // no sky
    frame.light.towardSun = {0.0f, 1.0f, 0.0f};
    frame.light.fogStart = 1e5f;
    frame.light.fogEnd = 2e5f;
    frame.terrain = &mesh;
    frame.terrainInSight.push_back({.first = 0, .count = static_cast<std::uint32_t>(mesh.vertices.size())});
    return frame;
}

class ShadowDepth : public test::OffscreenGlTest {
  protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        target_ = OffscreenTarget::create(kPictureSide, kPictureSide, error);
        ASSERT_TRUE(target_) << error;
        renderer_ = GlRenderer::create(nullptr, error);
        ASSERT_TRUE(renderer_) << error;
    }
    // The middle pixel's green and blue.
    std::pair<int, int> middleOf(const RenderFrame& frame) {
        target_->bind();
        renderer_->draw(frame);
        const std::vector<std::uint8_t> pixels = target_->read();
        const std::size_t at =
            (static_cast<std::size_t>(kPictureSide / 2) * kPictureSide + kPictureSide / 2) * 4;
        return {pixels[at + 1], pixels[at + 2]};
    }

    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(ShadowDepth, ABlobShowsOnTheGroundItLiesOnAndBehindWhatStandsBeforeIt) {
    struct Case {
        float distance, elevation;  // of the eye
        bool walled;                // whether a wall stands a metre before the middle, on the shadow
    };
    // The wall stands where the shadow's pull toward the eye (two pixels of the ground's depth
    // slope) is well short of it: a grazing view pulls a shadow far, as a polygon offset would.
    const Case cases[] = {{4, 60, true},    {4, 8, true},     {40, 30, true}, {40, 4, false},
                          {150, 20, false}, {300, 10, false}, {300, 3, false}};
    TerrainMesh ground;
    for (const Case& c : cases) {
        SCOPED_TRACE("eye " + std::to_string(c.distance) + " m away, " + std::to_string(c.elevation) +
                     " degrees up");
        // Some pixels across in the picture however far and low the eye is.
        const float across = std::max(1.5f, c.distance * 0.02f),
                    depth = std::max(1.5f, across / std::sin(glm::radians(c.elevation)));
        const BlobShadow blob{.centreRadius = {0.0f, 0.0f, 0.0f, across},
                              .normalStrength = {0.0f, 1.0f, 0.0f, 1.0f},
                              .acrossDepth = {1.0f, 0.0f, 0.0f, depth}};
        groundWith(ground, c.walled ? 1.0f : 0.0f);
        RenderFrame frame = viewOfOrigin(ground, c.distance, c.elevation);
        const auto bare = middleOf(frame);
        frame.shadows.push_back(blob);
        const auto shaded = middleOf(frame);
        if (c.walled) {
            ASSERT_GT(bare.second, 60) << "the wall shows in the middle";
            EXPECT_EQ(shaded, bare) << "the wall before the shadow hides it";
        } else {
            ASSERT_GT(bare.first, 100) << "the ground shows in the middle";
            EXPECT_LT(shaded.first, 40) << "the shadow's middle darkens the ground";
        }
    }
}

}  // namespace
}  // namespace prowl
