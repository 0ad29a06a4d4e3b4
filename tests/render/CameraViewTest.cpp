// Which camera draws, and what it sees: the game's left-handed world seen the right way round
// (what is on the camera's right is on the right of the screen), and the frustum test.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/CameraView.h"

using namespace prowl;

namespace {

// Checks how a frame's view is worked out, on a fresh scene for each test. The fixture's helper
// adds cameras to that scene, drawingCamera picks one of them, and viewOf turns a camera and an
// aspect ratio into a ViewSetup. Its viewProjection feeds the other checks: onScreen projects
// points with it, Frustum tests spheres against it, and the sky test inverts it to get back to the
// world. The engine member has to come before the scene, which is a reference obtained from it.
class CameraViewTest : public ::testing::Test {
  protected:
    Camera& camera(const std::string& name, int depth, SceneObject* parent = nullptr) {
        Camera& c = scene.createObject({.name = name, .parent = parent}).add<Camera>();
        c.depth = depth;
        return c;
    }
    // Where a world point lands in normalised device coordinates.
    static Vec3 onScreen(const ViewSetup& view, Vec3 world) {
        // The divide by w only makes sense in front of the camera: behind it w is negative, which
        // would flip x and y, so the point behind is tested by its clip w instead.
        const Vec4 clip = view.viewProjection * Vec4(world, 1.0f);
        return Vec3(clip) / clip.w;
    }

    Engine engine;
    Scene& scene = engine.resetScene(1, "cameras");
};

}  // namespace

TEST_F(CameraViewTest, TheEnabledCameraOnAnActiveObjectWithTheLowestDepthDraws) {
    EXPECT_EQ(drawingCamera(scene), nullptr);
    Camera& main = camera("Main", 0);
    Camera& orbit = camera("Orbit", 0);
    EXPECT_EQ(drawingCamera(scene), &main) << "a tie goes to the first";
    // At -5 and -3 these two would beat Main's 0 on depth alone, so only the enabled and active
    // checks can keep them out.
    Camera& off = camera("Off", -5);
    off.setEnabled(false);
    SceneObject& hidden = scene.createObject({.name = "Hidden", .active = false});
    camera("UnderHidden", -3, &hidden);
    EXPECT_EQ(drawingCamera(scene), &main)
        << "disabled cameras and cameras under a switched-off parent do not draw";
    orbit.depth = -1;
    EXPECT_EQ(drawingCamera(scene), &orbit);
    // UnderHidden, at -3, now beats Orbit's -1, while Off stays out at -5 because it is still
    // disabled.
    hidden.setActive(true);
    EXPECT_EQ(drawingCamera(scene)->object().name(), "UnderHidden");
}

TEST_F(CameraViewTest, TheCamerasRightIsTheScreensRight) {
    Camera& c = camera("Main", 0);
    // Heading 90 looks along +x; the camera's right is then -z.
    c.object().setLocalPosition({5.0f, 2.0f, 0.0f});
    c.object().setLocalRotation(fromEuler({0.0f, 90.0f, 0.0f}));
    const ViewSetup view = viewOf(c, 16.0f / 9.0f);
    EXPECT_TRUE(view.hasCamera);
    EXPECT_EQ(view.eye, Vec3(5.0f, 2.0f, 0.0f));

    const Vec3 ahead = onScreen(view, {15.0f, 2.0f, 0.0f});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    const Vec3 right = c.object().right();
    EXPECT_GT(onScreen(view, Vec3{15.0f, 2.0f, 0.0f} + 2.0f * right).x, 0.1f)
        << "the camera's right shows on the right";
    EXPECT_GT(onScreen(view, {15.0f, 4.0f, 0.0f}).y, 0.1f) << "up shows up";
    const Vec4 behind = view.viewProjection * Vec4(-5.0f, 2.0f, 0.0f, 1.0f);
    EXPECT_LT(behind.w, 0.0f) << "what is behind the camera is behind it";
}

TEST_F(CameraViewTest, TheFrustumKeepsWhatCanBeSeen) {
    Camera& c = camera("Main", 0);
    c.farPlane = 100.0f;
    const Frustum sight(viewOf(c, 1.0f).viewProjection);
    struct Case {
        Vec3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 10}, 1.0f, true},    // straight ahead
        {{0, 0, -10}, 1.0f, false},  // behind
        {{0, 0, -10}, 10.5f, true},  // behind, but big enough to reach into view
        {{40, 0, 10}, 1.0f, false},  // far off to the side
        {{0, 0, 150}, 1.0f, false},  // past the far plane
        {{0, 0, 150}, 60.0f, true},  // reaching back over it
    };
    for (const Case& k : cases)
        EXPECT_EQ(sight.seesSphere(k.centre, k.radius), k.seen)
            << "sphere at " << k.centre.x << "," << k.centre.y << "," << k.centre.z << " radius " << k.radius;

    // Boxes: a flat one outside the view is left out though the sphere round it reaches in.
    struct BoxCase {
        Vec3 low, high;
        bool seen;
    };
    const BoxCase boxes[] = {
        {{-1, -1, 9}, {1, 1, 11}, true},        // straight ahead
        {{-1, -1, -11}, {1, 1, -9}, false},     // behind
        {{-50, -1, 5}, {50, 1, 6}, true},       // a wide strip across the view, its corners outside
        {{-50, -30, 5}, {50, -29, 10}, false},  // a flat wide slab below the view: its sphere reaches in
        {{-1, -1, 90}, {1, 1, 120}, true},      // across the far plane
    };
    for (const BoxCase& b : boxes)
        EXPECT_EQ(sight.seesBox(b.low, b.high), b.seen)
            << "box from " << b.low.x << "," << b.low.y << "," << b.low.z << " to " << b.high.x << ","
            << b.high.y << "," << b.high.z;
    EXPECT_TRUE(sight.seesSphere(Vec3{0, -29.5f, 7.5f}, glm::length(Vec3{50, 0.5f, 2.5f})))
        << "the slab's sphere";
}

TEST_F(CameraViewTest, TheSkyBandCoversEveryRayThatRisesAndLittleMore) {
    struct Pose {
        Vec3 euler;  // degrees: pitch (down is positive), heading, roll
        const char* name;
    };
    const Pose poses[] = {
        {{0, 0, 0}, "level"},        {{10, 30, 0}, "downALittle"},      {{45, 0, 0}, "downSteeply"},
        {{-40, 0, 0}, "upAtTheSky"}, {{5, 120, 20}, "rolledAndTurned"}, {{89, 0, 0}, "atTheFeet"}};
    Camera& c = camera("Main", 0);
    c.object().setLocalPosition({3.0f, 4.0f, -2.0f});
    for (const Pose& pose : poses) {
        c.object().setLocalRotation(fromEuler(pose.euler));
        const ViewSetup view = viewOf(c, 16.0f / 9.0f);
        const float bottom = skyBottomOf(view);
        const Mat4 toWorld = glm::inverse(view.viewProjection);
        // Starts above the screen's top edge at 1, so a value still over 1 after the loops means
        // that no sampled ray rises.
        float lowestRising = 2.0f;
        constexpr int kSteps = 64;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                const float x = -1.0f + 2.0f * static_cast<float>(i) / kSteps;
                const float y = -1.0f + 2.0f * static_cast<float>(j) / kSteps;
                // Unprojects the grid point on the far plane; its ray rises when that point lies
                // higher than the eye.
                const Vec4 far = toWorld * Vec4(x, y, 1.0f, 1.0f);
                if (far.y / far.w - view.eye.y > 0.0f) lowestRising = std::min(lowestRising, y);
            }
        }
        if (lowestRising > 1.0f) {  // no sky in sight: nothing to draw
            EXPECT_GE(bottom, 1.0f) << pose.name;
            continue;
        }
        EXPECT_LE(bottom, lowestRising) << pose.name << ": a rising ray under the band";
        // The slack of 0.2 stops at the screen's bottom edge: with the lowest rising ray at 0 the
        // band may begin from -0.2 to 0, but with it at -1 only -1 will do.
        EXPECT_GE(bottom, std::max(lowestRising - 0.2f, -1.0f))
            << pose.name << ": the band reaches far under the horizon";
    }
}
