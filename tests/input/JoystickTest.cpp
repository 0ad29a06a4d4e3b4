// The on-screen joystick: how it moves and turns its target, and which of its events it calls.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/World.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/FaultCheck.h"

using namespace prowl;

namespace {

// Notes each of its handlers that an event calls.
struct EventLog : Component {
    static constexpr std::string_view kClassName = "EventLog";
    std::vector<std::string> calls;
    void Up() { calls.push_back("up"); }
    void Down() { calls.push_back("down"); }
    void Left() { calls.push_back("left"); }
    void Right() { calls.push_back("right"); }
    void Release() { calls.push_back("release"); }
};

// Sets the joystick's speed from its event, as the lion's gaits do.
struct SpeedUp : Component {
    static constexpr std::string_view kClassName = "SpeedUp";
    Joystick* joystick = nullptr;
    // 60 units a second is one unit in a frame of 1/60 second.
    void Up() { joystick->vertical.speed = 60.0f; }
};

// The joystick and the EventLog sit on the same object, so switching it off takes both; the lion
// they drive is an object of its own, starting at the origin with heading 0. A test sets the
// stick, runs frames and reads which handlers were called.
class JoystickTest : public ::testing::Test, public FaultCheck {
  protected:
    void TearDown() override { checkFaults(world.engine()); }
    void SetUp() override {
        world.engine()
            .classes()
            .add<EventLog>()
            .handler("Up", &EventLog::Up)
            .handler("Down", &EventLog::Down)
            .handler("Left", &EventLog::Left)
            .handler("Right", &EventLog::Right)
            .handler("Release", &EventLog::Release);
        events = &stickObject.add<EventLog>();
        joystick = &stickObject.add<Joystick>();
        joystick->target = target;
        const auto bind = [&](const char* method) { return HandlerRef{stickObject, "EventLog", method}; };
        joystick->onUp = bind("Up");
        joystick->onDown = bind("Down");
        joystick->onLeft = bind("Left");
        joystick->onRight = bind("Right");
        joystick->onRelease = bind("Release");
    }
    Engine& engine() { return world.engine(); }
    // Clears the log first, so the result holds the calls of these frames alone, and calls made
    // before are dropped.
    std::vector<std::string> callsOver(int frames) {
        events->calls.clear();
        engine().runFrames(frames);
        return events->calls;
    }

    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(1, "joystick");
    SceneObject& target = scene.createObject({.name = "Lion"});
    SceneObject& stickObject = scene.createObject({.name = "ETJoyStick"});
    EventLog* events = nullptr;
    Joystick* joystick = nullptr;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(JoystickTest, AHeldDirectionIsCalledOnceWhenItBeginsAndTheReleaseOnceWhenLetGo) {
    struct Case {
        Vec2 stick;
        const char* direction;
    };
    // The larger axis names the direction: (0.3, -0.9) is down, (0.9, 0.5) is right.
    const Case cases[] = {
        {{0.0f, 1.0f}, "up"},     {{0.3f, -0.9f}, "down"}, {{-0.8f, 0.2f}, "left"},
        {{0.9f, 0.5f}, "right"},  {{0.5f, 0.5f}, "up"},  // a tie goes up or down
        {{0.15f, 0.1f}, nullptr},                        // inside the dead zone counts as let go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stick.x) + ", " + std::to_string(c.stick.y));
        joystick->setStick(c.stick);
        const Calls expected = c.direction ? Calls{c.direction} : Calls{};
        EXPECT_EQ(callsOver(30), expected) << "once, however long it is held";
        EXPECT_EQ(joystick->reported(), c.direction ? joystick->direction() : Joystick::Direction::None);
        // Each case ends let go, so the next one begins with no held direction that could sway a
        // tie.
        joystick->release();
        EXPECT_EQ(callsOver(30), c.direction ? Calls{"release"} : Calls{})
            << "release once, only after a hold";
    }
}

TEST_F(JoystickTest, ATurnOfTheThumbCallsTheNewDirectionOnce) {
    joystick->setStick({0, 1});
    EXPECT_EQ(callsOver(5), Calls{"up"});
    joystick->setStick({0.1f, 0.9f});  // a wobble within the same direction
    EXPECT_EQ(callsOver(5), Calls{});
    joystick->setStick({1, 0});
    EXPECT_EQ(callsOver(5), Calls{"right"});
    joystick->setStick({0, -0.6f});
    EXPECT_EQ(callsOver(5), Calls{"down"});
    joystick->setStick({-1, 0});
    EXPECT_EQ(callsOver(5), Calls{"left"});
    joystick->setStick({-1, 0});  // set again, the same
    EXPECT_EQ(callsOver(5), Calls{});
}

TEST_F(JoystickTest, AThumbRestingOnADiagonalDoesNotChatter) {
    // Up and right by turns, each a hair past the diagonal: the direction first taken stands.
    joystick->setStick({0.69f, 0.72f});
    // This frame takes up as the held direction; its call is cleared below, so that the list shows
    // what the wobble adds.
    engine().runFrame();
    events->calls.clear();
    for (int frame = 0; frame < 120; ++frame) {
        const float wobble = (frame % 2 == 0 ? 1.0f : -1.0f) * glm::radians(6.0f);
        // Measured from straight up, hence sine for x and cosine for y. It swings between 39 and
        // 51 degrees; at 51 the stick is about (0.78, 0.63), where the larger axis alone would say
        // right.
        const float angle = glm::radians(45.0f) + wobble;  // from straight up, toward the right
        joystick->setStick({std::sin(angle), std::cos(angle)});
        engine().runFrame();
    }
    EXPECT_EQ(events->calls, Calls{}) << "6 degrees either side of the diagonal is inside the hysteresis";
    EXPECT_EQ(joystick->reported(), Joystick::Direction::Up);

    // Well past it the new direction comes, once; and coming back to the diagonal keeps it.
    const float past = glm::radians(45.0f + Joystick::kHysteresisDegrees + 2.0f);
    joystick->setStick({std::sin(past), std::cos(past)});
    EXPECT_EQ(callsOver(10), Calls{"right"});
    // About 46 degrees, and the next one about 44: both inside the band around the diagonal, so
    // right stands.
    joystick->setStick({0.72f, 0.69f});
    EXPECT_EQ(callsOver(10), Calls{});
    joystick->setStick({0.69f, 0.72f});
    EXPECT_EQ(callsOver(10), Calls{}) << "still right: up has to be more than a hair past the diagonal";

    // At the dead zone's edge: a stick that sinks a little below it is still held.
    joystick->setStick({0.0f, 0.21f});
    EXPECT_EQ(callsOver(3), Calls{"up"});
    // A push of about 0.18 is too little to begin a hold, as the (0.15, 0.1) case of the first
    // test shows, but enough to keep one.
    joystick->setStick({0.0f, 0.18f});
    EXPECT_EQ(callsOver(3), Calls{});
    joystick->setStick({0.0f, 0.1f});
    EXPECT_EQ(callsOver(3), Calls{"release"});
}

TEST_F(JoystickTest, AfterBothAxesWereLockedTheHeldDirectionIsCalledOnceMore) {
    joystick->setStick({0, 1});
    EXPECT_EQ(callsOver(3), Calls{"up"});
    // Both axes off together is the lock; unlike a pause that switches off the object, it makes
    // the held direction be called again when it ends.
    joystick->vertical.enabled = false;
    joystick->horizontal.enabled = false;
    EXPECT_EQ(callsOver(30), Calls{}) << "no events while locked";
    // The turn and the return both happen under the lock, so left is not made up for later: what
    // counts is where the thumb is at the end.
    joystick->setStick({-1, 0});  // the thumb turns during the lock
    EXPECT_EQ(callsOver(30), Calls{});
    joystick->setStick({0, 1});  // and comes back
    EXPECT_EQ(callsOver(30), Calls{});
    joystick->vertical.enabled = true;
    joystick->horizontal.enabled = true;
    EXPECT_EQ(callsOver(30), Calls{"up"}) << "unlocked with the thumb still down: its direction once";

    // One axis alone off is no lock: events come as usual.
    joystick->horizontal.enabled = false;
    joystick->setStick({0, -1});
    EXPECT_EQ(callsOver(3), Calls{"down"});
    // Switching one axis back on does not end a lock, so down is not called a second time.
    joystick->horizontal.enabled = true;
    EXPECT_EQ(callsOver(3), Calls{});

    // The thumb lifted during the lock: the release when it ends.
    joystick->vertical.enabled = false;
    joystick->horizontal.enabled = false;
    // The release is held back, not lost: down was the direction held when the lock began.
    joystick->release();
    EXPECT_EQ(callsOver(10), Calls{});
    joystick->vertical.enabled = true;
    joystick->horizontal.enabled = true;
    EXPECT_EQ(callsOver(10), Calls{"release"});

    // Not held at the lock and not held after: nothing.
    joystick->vertical.enabled = false;
    joystick->horizontal.enabled = false;
    // The release above has ended the hold, so there is nothing to report when this lock ends.
    engine().runFrames(3);
    joystick->vertical.enabled = true;
    joystick->horizontal.enabled = true;
    EXPECT_EQ(callsOver(10), Calls{});
}

TEST_F(JoystickTest, AHoldAcrossAPauseCallsNothingMore) {
    joystick->vertical.speed = 6.0f;
    joystick->setStick({0, 1});
    EXPECT_EQ(callsOver(3), Calls{"up"});
    // The pause is two things here, game time standing still and the joystick's object off; both
    // are undone before the next check.
    engine().setTimeScale(0.0f);
    stickObject.setActive(false);  // the pause hides the joystick
    EXPECT_EQ(callsOver(60), Calls{});
    stickObject.setActive(true);
    engine().setTimeScale(1.0f);
    // Taken after the pause, because the frames before it have moved the lion already.
    const float z = target.position().z;
    EXPECT_EQ(callsOver(60), Calls{}) << "the same hold goes on";
    EXPECT_NEAR(target.position().z - z, 6.0f, 1e-3f) << "at the speed it had";
}

TEST_F(JoystickTest, ItMovesAlongTheHeadingAndTurnsByGameTime) {
    joystick->vertical.speed = 6.0f;
    joystick->horizontal.speed = 90.0f;
    target.setRotation(fromEuler({0, 90, 0}));
    // Half a push at speed 6 for 60 frames, one second: 6 * 0.5 = 3 units along +x.
    joystick->setStick({0, 0.5f});
    engine().runFrames(60);
    EXPECT_NEAR(target.position().x, 3.0f, 1e-3f) << "heading 90 faces +x";
    EXPECT_NEAR(target.position().z, 0.0f, 1e-3f);

    joystick->setStick({-1, 0});
    // Half a second at 90 degrees a second turns 45 degrees, from 90 down to 45; the stick has no
    // forward part, so the lion turns on the spot.
    engine().runFrames(30);
    EXPECT_NEAR(target.heading(), 45.0f, 0.01f) << "pushed left turns toward -x";

    engine().setTimeScale(0.0f);
    // A full push on both axes, so it is the stopped time alone that keeps the lion still.
    joystick->setStick({1, 1});
    engine().runFrames(30);
    EXPECT_NEAR(target.heading(), 45.0f, 0.01f);
    EXPECT_NEAR(target.position().x, 3.0f, 1e-3f);
}

TEST_F(JoystickTest, ADisabledAxisMovesNothing) {
    joystick->vertical.speed = 6.0f;
    joystick->vertical.enabled = false;
    joystick->horizontal.enabled = false;
    joystick->setStick({1, 1});
    engine().runFrames(30);
    EXPECT_EQ(target.position(), Vec3(0.0f));
    EXPECT_NEAR(target.heading(), 0.0f, 1e-4f);
    EXPECT_EQ(events->calls, Calls{}) << "with both axes off its events wait";
}

TEST_F(JoystickTest, ASpeedSetByAnEventDrivesFromTheNextUpdate) {
    engine().classes().add<SpeedUp>().handler("Up", &SpeedUp::Up);
    stickObject.add<SpeedUp>().joystick = joystick;
    // Takes the place of the EventLog's Up from SetUp, so this push is not noted there.
    joystick->onUp = {stickObject, "SpeedUp", "Up"};
    joystick->setStick({0, 1});
    engine().runFrame();
    // This frame's move did not yet use the speed of 60 that its event set; the next frame moves
    // by 60 / 60 = 1.
    EXPECT_FLOAT_EQ(target.position().z, 0.0f);
    engine().runFrame();
    EXPECT_NEAR(target.position().z, 1.0f, 1e-4f);
}

TEST_F(JoystickTest, ASwitchedOffJoystickDoesNothingUntilBack) {
    joystick->vertical.speed = 6.0f;
    joystick->setStick({0, 1});
    // Lets the hold begin and up be called, so that there is something to release later.
    engine().runFrame();
    stickObject.setActive(false);
    const Vec3 where = target.position();
    events->calls.clear();
    joystick->release();
    engine().runFrames(10);
    EXPECT_EQ(target.position(), where);
    EXPECT_TRUE(events->calls.empty());
    stickObject.setActive(true);
    EXPECT_EQ(callsOver(2), Calls{"release"}) << "the hold that ended while it was off";
}

TEST_F(JoystickTest, AStickIsKeptInsideTheUnitCircleAndNeverNaN) {
    joystick->setStick({3, 4});
    EXPECT_NEAR(glm::length(joystick->stick()), 1.0f, 1e-6f);
    // One bad axis clears the whole stick: y is dropped as well, although 1 on its own would be a
    // full push.
    joystick->setStick({std::nanf(""), 1});
    EXPECT_EQ(joystick->stick(), Vec2(0.0f));
    EXPECT_FALSE(joystick->held());
}
