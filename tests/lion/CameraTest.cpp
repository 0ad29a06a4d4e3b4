// The follow camera behind the lion and the orbit cameras of a level's end.

#include <gtest/gtest.h>

#include <cmath>

#include "app/World.h"
#include "game/GameClasses.h"
#include "game/lion/CAMRotateArroundLion.h"
#include "game/lion/CamFollowLion.h"
#include "game/lion/CameraRotateArroundCrocodile.h"
#include "platform/physics/Obstacle.h"
#include "platform/physics/Terrain.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/FaultCheck.h"
#include "tests/support/GameSeconds.h"

using namespace prowl;
using namespace prowl::game;

namespace {

// The lion and a camera, in a world at `frameSeconds` a frame.
class CameraScene : public ::testing::Test, public FaultCheck {
  protected:
    void TearDown() override {
        // A test that never calls open(), such as the one on the defaults, has no world to check.
        if (world) checkFaults(world->engine());
    }
    void SetUp() override { resetGameStatics(); }
    // Tests with a table of cases call this once for each case. Every call replaces the world, so
    // pointers and references taken from the previous one are no longer valid.
    void open(double frameSeconds = 1.0 / 60.0) {
        world = std::make_unique<World>(store, WorldOptions{.frameSeconds = frameSeconds});
        scene = &world->engine().resetScene(1, "cameras");
        lion = &scene->createObject({.name = "Lion", .tag = "Player"});
        camera = &scene->createObject({.name = "LionMainCamera"});
    }
    Engine& engine() { return world->engine(); }
    int framesIn(double seconds) { return test::framesIn(seconds, engine().clock().frameSeconds); }
    // The camera's pitch in degrees, positive looking down.
    float pitch() {
        // Brings an angle above 180 below zero, so 350 reads as -10, a camera looking slightly up.
        const float p = toEuler(camera->rotation()).x;
        return p > 180.0f ? p - 360.0f : p;
    }
    // The smallest difference of two headings, degrees.
    static float headingGap(float a, float b) { return std::abs(wrapDegrees(a - b + 180.0f) - 180.0f); }

    // Declared before the world, which is built with it: members are destroyed in reverse order,
    // so the world goes first.
    MemoryStore store;
    std::unique_ptr<World> world;
    // The world owns these three; open() sets them anew.
    Scene* scene = nullptr;
    SceneObject* lion = nullptr;
    SceneObject* camera = nullptr;
};

class FollowCameraTest : public CameraScene {
  protected:
    // Distance and height keep their defaults of 10 and 5, and the expected positions in these
    // tests are worked out from those numbers.
    CamFollowLion& follow(float rotationDamping, float heightDamping) {
        auto& f = camera->add<CamFollowLion>();
        f.target = *lion;
        f.rotationDamping = rotationDamping;
        f.heightDamping = heightDamping;
        return f;
    }
};

}  // namespace

// The gap is first reduced to the shorter way and then scaled. From 720 to 10 it is -710, which is
// 10 after whole turns are taken out, so the result is 730 and not 10.
TEST(MixAngle, GoesTheShorterWayAndIsNotWrappedAgain) {
    struct Case {
        float from, to, t, expected;
    };
    const Case cases[] = {
        {10, 350, 0.5f, 0},                       // through 0, by -20 x t
        {350, 10, 0.5f, 360},                     // through 360, left unwrapped
        {0, 180, 1, 180},                         // exactly half round goes forward
        {0, 181, 1, -179},    {720, 10, 1, 730},  // the gap is reduced, the start is not
        {10, 350, -1, 10},                        // the fraction is clamped to 0..1
        {10, 350, 2, -10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(mixAngle(c.from, c.to, c.t), c.expected, 1e-4f) << c.from << " to " << c.to;
    EXPECT_FLOAT_EQ(mix(2, 4, 0.25f), 2.5f);
    // The fraction 3 is clamped to 1, so plain mixing does not overshoot its end either.
    EXPECT_FLOAT_EQ(mix(2, 4, 3), 4);
}

TEST_F(FollowCameraTest, TheDefaultsAreThoseOfANewFollowCamera) {
    // Built on its own, without a world or an owner, since only the field values are read.
    const CamFollowLion fresh;
    EXPECT_FLOAT_EQ(fresh.distance, 10.0f);
    EXPECT_FLOAT_EQ(fresh.height, 5.0f);
    EXPECT_FLOAT_EQ(fresh.rotationDamping, 0.0f);
    EXPECT_FLOAT_EQ(fresh.heightDamping, 0.0f);
}

TEST_F(FollowCameraTest, ItTurnsThroughNorthTheShortWay) {
    open();
    lion->setRotation(fromEuler({0, 350, 0}));
    camera->setRotation(fromEuler({0, 10, 0}));
    follow(30.0f, 0.0f);  // half the gap in each 1/60 s frame
    engine().runFrame();
    // The gap from 10 to 350 is -20, so half of it lands on 0. The next frame halves the remaining
    // -10 and gives 355. The long way round would have passed through 180.
    EXPECT_LT(headingGap(camera->heading(), 0.0f), 0.01f);
    EXPECT_NEAR(camera->position().x, 0.0f, 1e-3f);
    // At heading 0 the camera's place is 10 straight back along z from the lion at the origin.
    EXPECT_NEAR(camera->position().z, -10.0f, 1e-3f);
    engine().runFrame();
    EXPECT_LT(headingGap(camera->heading(), 355.0f), 0.01f);
}

TEST_F(FollowCameraTest, ItSettlesBehindAndAboveLookingDown) {
    open();
    lion->setPosition({3, 1, 4});
    lion->setRotation(fromEuler({0, 90, 0}));
    follow(5.0f, 5.0f);
    // With damping 5 each 1/60 s frame leaves 11/12 of the gap, so after 600 frames nothing
    // measurable remains.
    engine().runFrames(framesIn(10.0));
    // A lion at heading 90 faces along +x, so behind it means a smaller x: 3 - 10 = -7, with z
    // unchanged.
    EXPECT_NEAR(camera->position().x, 3.0f - 10.0f, 1e-3f);
    EXPECT_NEAR(camera->position().y, 1.0f + 5.0f, 1e-3f);
    EXPECT_NEAR(camera->position().z, 4.0f, 1e-3f);
    EXPECT_LT(headingGap(camera->heading(), 90.0f), 0.01f);
    // The camera is 5 above and 10 behind, and the arctangent of 5/10 is 26.565 degrees.
    EXPECT_NEAR(pitch(), 26.565f, 0.01f);
}

// The eased fraction is damping times the frame's game time, held to 0..1: 60 x 1/60 gives 1 and
// snaps, while -5 x 1/60 counts as 0. Distance is not eased, so even at fraction 0 the camera is
// placed 10 from the lion along its own heading.
TEST_F(FollowCameraTest, TheDampingsDecideWhatEasesWhileTheTargetIsAlwaysKeptInFront) {
    struct Case {
        const char* name;
        float rotationDamping, heightDamping, timeScale;
        float heading, height;  // the camera's after one frame
    };
    // The camera starts at heading 30 and height 2; the lion is at heading 90, its wanted height 5.
    const Case cases[] = {
        {"dampings 0", 0, 0, 1, 30, 2},
        {"time scale 0", 5, 5, 0, 30, 2},
        {"a negative damping counts as 0", -5, -5, 1, 30, 2},
        {"a product of 1 or more snaps", 60, 60, 1, 90, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        lion->setPosition({5, 0, 5});
        lion->setRotation(fromEuler({0, 90, 0}));
        camera->setPosition({0, 2, 0});
        camera->setRotation(fromEuler({0, 30, 0}));
        follow(c.rotationDamping, c.heightDamping);
        engine().setTimeScale(c.timeScale);
        engine().runFrame();
        const float heading = glm::radians(c.heading);
        EXPECT_LT(headingGap(camera->heading(), c.heading), 0.01f);
        EXPECT_NEAR(camera->position().y, c.height, 1e-3f);
        // With heading 30 and the lion at (5, 5), the camera belongs at x = 5 - 10 x 0.5 = 0 and z
        // = 5 - 8.66 = -3.66.
        EXPECT_NEAR(camera->position().x, 5.0f - 10.0f * std::sin(heading), 1e-3f);
        EXPECT_NEAR(camera->position().z, 5.0f - 10.0f * std::cos(heading), 1e-3f);
    }
}

TEST_F(FollowCameraTest, AGoneTargetLeavesTheCameraWhereItIs) {
    open();
    follow(5.0f, 5.0f);
    engine().runFrames(10);
    scene->destroy(*lion);
    engine().runFrame();  // the lion goes at the end of this frame
    // The pose is taken only after the frame that removes the lion, because the camera may still
    // follow it during that frame.
    const Vec3 position = camera->position();
    const Quat rotation = camera->rotation();
    LogCapture log(engine().log());
    engine().runFrames(10);
    EXPECT_EQ(camera->position(), position);
    EXPECT_EQ(camera->rotation(), rotation);
    EXPECT_TRUE(log.lines().empty()) << "nothing is reported";
}

// A canyon wall or a tree's crown between the lion and the camera's place: the camera comes in
// front of it at once, never into the ground, keeps the lion ahead, and goes back out to its full
// distance once the lion has moved on.
TEST_F(FollowCameraTest, ItComesInFrontOfWhatWouldHideTheLionAndGoesBackOutOnceClear) {
    struct Case {
        const char* name;
        bool wall;  // a wall across the way behind the lion, else a tree there
    };
    for (const Case c : {Case{"a wall", true}, Case{"a tree", false}}) {
        SCOPED_TRACE(c.name);
        open();
        // The ground is flat apart from the wall, so in the tree case only the obstacle can bring
        // the camera in.
        TerrainDef ground{.size = 200, .resolution = 200};
        if (c.wall)
            ground.landforms = {{.from = {-50, -6}, .to = {50, -6}, .radius = 1, .slope = 1, .height = 8}};
        scene->createObject({.name = "Ground"}).add<Terrain>(ground);
        if (!c.wall) {
            Obstacle& tree = scene->createObject({.name = "Tree", .position = {0, 0, -6}}).add<Obstacle>();
            tree.radius = 0.3f;
            tree.height = 6;
            tree.crownRadius = 1.5f;
            tree.crownBottom = 2;
        }
        follow(5.0f, 5.0f);
        engine().runFrames(framesIn(3.0));
        const Terrain& t = *scene->findComponent<Terrain>();
        const Vec3 eye = camera->position();
        // Both obstacles are centred on z = -6. The wall's radius of 1 puts its near side at -5,
        // and the crown's radius of 1.5 puts its near side at -4.5.
        EXPECT_GT(eye.z, c.wall ? -5.0f : -4.5f) << "in front of it";
        EXPECT_LT(eye.z, -1.0f) << "still behind the lion";
        // The height is compared with the ground under the camera itself, since the wall's slope
        // can raise it there; the small allowance is for rounding.
        EXPECT_GE(eye.y, t.heightAt(eye.x, eye.z) + CamFollowLion::kClearance - 1e-3f);
        EXPECT_LT(headingGap(camera->heading(), 0.0f), 0.01f) << "the lion stays straight ahead";
        EXPECT_GT(pitch(), 0.0f) << "looking down at it";

        // The obstacle is now far behind, so the full place is free again: 10 behind and 5 above
        // the lion, at (0, 5, 30).
        lion->setPosition({0, 0, 40});
        engine().runFrame();
        EXPECT_LT(glm::distance(camera->position(), Vec3(0, 5, 30)), 9.5f) << "it goes back out gently";
        engine().runFrames(framesIn(2.0));
        EXPECT_NEAR(camera->position().z, 30.0f, 1e-3f) << "back at its full distance";
        EXPECT_NEAR(camera->position().y, 5.0f, 1e-3f) << "and its full height";
    }
}

// ---- The orbit cameras: two classes, one orbit ----

template <class Orbit>
class OrbitCameraTest : public CameraScene {
  protected:
    // The target has to be set before the first frame, because the orbit's start step takes its
    // centre from it once.
    Orbit& orbit() {
        auto& o = camera->add<Orbit>();
        o.target = *lion;
        return o;
    }
    // The camera's horizontal offset from `centre`.
    Vec3 offset(Vec3 centre) { return (camera->position() - centre) * Vec3{1, 0, 1}; }
    // Degrees from the camera's forward axis to `centre`.
    float aimError(Vec3 centre) {
        const Vec3 toCentre = glm::normalize(centre - camera->position());
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN; the clamp prevents that.
        return glm::degrees(std::acos(std::clamp(glm::dot(camera->forward(), toCentre), -1.0f, 1.0f)));
    }
};

using OrbitClasses = ::testing::Types<CAMRotateArroundLion, CameraRotateArroundCrocodile>;
// Runs each typed test below once for each of the two classes, so a change to one orbit that the
// other lacks shows up here. Inside those tests `this->` is required, as the fixture's base
// depends on the type parameter.
TYPED_TEST_SUITE(OrbitCameraTest, OrbitClasses);

TYPED_TEST(OrbitCameraTest, ItCirclesTheLionAt50DegreesPerSecondOfGameTime) {
    // Two frame lengths show that the turn follows time and not the number of frames.
    for (double frameSeconds : {1.0 / 60.0, 1.0 / 30.0}) {
        SCOPED_TRACE("frame of " + std::to_string(frameSeconds) + " s");
        this->open(frameSeconds);
        const Vec3 centre{2, 1, 3};
        this->lion->setPosition(centre);
        this->camera->setPosition({2, 6, -7});
        this->orbit();
        this->engine().runFrame();
        EXPECT_LT(this->aimError(centre), 0.01f) << "the start-up turns the camera to the lion";
        const float startHeading = this->camera->heading();
        // The first frame runs the start step and also one turn: 50/60 = 0.83 degrees, or 50/30 =
        // 1.67 at the longer frame.
        EXPECT_NEAR(this->headingGap(startHeading, 0.0f), 50.0 * frameSeconds, 1e-3) << "one frame's turn";

        // One frame has already run, so one less is needed to make 3 s, which is 150 degrees in
        // all.
        this->engine().runFrames(this->framesIn(3.0) - 1);
        EXPECT_NEAR(this->headingGap(this->camera->heading(), 150.0f), 0.0f, 0.01f);
        EXPECT_NEAR(this->camera->position().y, 6.0f, 1e-3f);
        // The camera began at z = -7 with the centre at z = 3, and this horizontal radius of 10
        // must not drift.
        EXPECT_NEAR(glm::length(this->offset(centre)), 10.0f, 1e-3f);
        EXPECT_LT(this->aimError(centre), 0.01f);
    }
}

TYPED_TEST(OrbitCameraTest, ItStandsStillWhileTimeDoes) {
    this->open();
    this->camera->setPosition({0, 5, -10});
    this->orbit();
    // Gets the start step done, so that the frames with time stopped test the turning alone.
    this->engine().runFrame();
    const Vec3 position = this->camera->position();
    this->engine().setTimeScale(0.0f);
    this->engine().runFrames(60);
    EXPECT_EQ(this->camera->position(), position);
}

TYPED_TEST(OrbitCameraTest, EnablingAgainGoesOnAroundTheFirstCentre) {
    this->open();
    this->camera->setPosition({0, 5, -10});
    auto& orbit = this->orbit();
    this->engine().runFrames(30);
    orbit.setEnabled(false);
    // Moved while the orbit is off, so an orbit that took its centre again on being enabled would
    // circle (20, 0, 20).
    this->lion->setPosition({20, 0, 20});
    const Vec3 stopped = this->camera->position();
    this->engine().runFrames(30);
    EXPECT_EQ(this->camera->position(), stopped) << "a disabled orbit leaves the camera alone";

    orbit.setEnabled(true);
    this->engine().runFrames(30);
    EXPECT_NEAR(glm::length(this->offset({0, 0, 0})), 10.0f, 1e-3f) << "the centre is not taken again";
    // Only the enabled frames count: 30 before and 30 after make 1 s, or 50 degrees.
    EXPECT_NEAR(this->headingGap(this->camera->heading(), 50.0f), 0.0f, 0.01f);
    EXPECT_LT(this->aimError({0, 0, 0}), 0.01f);
}

TYPED_TEST(OrbitCameraTest, WithoutATargetItCirclesTheWorldOriginUnturned) {
    this->expectFaults(1);  // the step without a target
    this->open();
    this->camera->setPosition({0, 5, -10});
    auto& orbit = this->orbit();
    // Clears the target that orbit() has just set, before the first frame, so that the start step
    // finds none.
    orbit.target = Ref<SceneObject>();
    LogCapture log(this->engine().log());
    this->engine().runFrames(this->framesIn(1.8));  // 90 degrees
    // The start step fails once and is not tried again, while the turning goes on around a centre
    // left at the origin.
    EXPECT_EQ(log.countContaining("start step"), 1u);
    EXPECT_NEAR(glm::length(this->offset({0, 0, 0})), 10.0f, 1e-3f);
    EXPECT_NEAR(this->headingGap(this->camera->heading(), 90.0f), 0.0f, 0.01f) << "turned, never aimed";
    // Had the start step aimed the camera from 5 up and 10 back, the pitch would be 26.565
    // degrees; level means it never did.
    EXPECT_NEAR(this->pitch(), 0.0f, 0.01f);
}
