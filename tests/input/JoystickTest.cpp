// The on-screen joystick: how it moves and turns its target, and which of its events it calls.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/World.h"
#include "platform/store/MemoryStore.h"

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
    void Up() { joystick->vertical.speed = 60.0f; }
};

class JoystickTest : public ::testing::Test {
  protected:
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

TEST_F(JoystickTest, WhileHeldTheDominantDirectionIsCalledEveryFrame) {
    struct Case {
        Vec2 stick;
        const char* direction;
    };
    const Case cases[] = {
        {{0.0f, 1.0f}, "up"},     {{0.3f, -0.9f}, "down"}, {{-0.8f, 0.2f}, "left"},
        {{0.9f, 0.5f}, "right"},  {{0.5f, 0.5f}, "up"},  // a tie goes up or down
        {{0.15f, 0.1f}, nullptr},                        // inside the dead zone counts as let go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stick.x) + ", " + std::to_string(c.stick.y));
        joystick->setStick(c.stick);
        const Calls expected = c.direction ? Calls(3, c.direction) : Calls{};
        EXPECT_EQ(callsOver(3), expected);
        joystick->release();
        EXPECT_EQ(callsOver(3), c.direction ? Calls{"release"} : Calls{})
            << "release once, only after a hold";
    }
}

TEST_F(JoystickTest, ItMovesAlongTheHeadingAndTurnsByGameTime) {
    joystick->vertical.speed = 6.0f;
    joystick->horizontal.speed = 90.0f;
    target.setRotation(fromEuler({0, 90, 0}));
    joystick->setStick({0, 0.5f});
    engine().runFrames(60);
    EXPECT_NEAR(target.position().x, 3.0f, 1e-3f) << "heading 90 faces +x";
    EXPECT_NEAR(target.position().z, 0.0f, 1e-3f);

    joystick->setStick({-1, 0});
    engine().runFrames(30);
    EXPECT_NEAR(target.heading(), 45.0f, 0.01f) << "pushed left turns toward -x";

    engine().setTimeScale(0.0f);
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
    EXPECT_EQ(events->calls.size(), 30u) << "its events still come";
}

TEST_F(JoystickTest, ASpeedSetByAnEventDrivesFromTheNextUpdate) {
    engine().classes().add<SpeedUp>().handler("Up", &SpeedUp::Up);
    stickObject.add<SpeedUp>().joystick = joystick;
    joystick->onUp = {stickObject, "SpeedUp", "Up"};
    joystick->setStick({0, 1});
    engine().runFrame();
    EXPECT_FLOAT_EQ(target.position().z, 0.0f);
    engine().runFrame();
    EXPECT_NEAR(target.position().z, 1.0f, 1e-4f);
}

TEST_F(JoystickTest, ASwitchedOffJoystickDoesNothingUntilBack) {
    joystick->vertical.speed = 6.0f;
    joystick->setStick({0, 1});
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
    joystick->setStick({std::nanf(""), 1});
    EXPECT_EQ(joystick->stick(), Vec2(0.0f));
    EXPECT_FALSE(joystick->held());
}
