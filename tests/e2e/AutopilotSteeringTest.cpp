// The autopilot's hands on a small level built in code: where it pushes the stick, which prey it
// chases, and when it taps the jump button; all of it as input events, which the frame's input
// step applies as it does a device's.

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "tests/e2e/AutopilotScene.h"

namespace prowl {
namespace {

class AutopilotHands : public test::AutopilotScene {
  protected:
    void SetUp() override {
        AutopilotScene::SetUp();
        world.engine().runFrame();
    }

    // The autopilot's events for the next frame, posted as a device posts them; then that frame.
    Hands drive() {
        Hands hands = autopilot.drive(scene);
        for (const InputEvent& e : hands) world.devices().post(e);
        world.engine().runFrame();
        return hands;
    }

    Autopilot autopilot;
};

TEST_F(AutopilotHands, RunsAtThePreyAndTurnsTowardIt) {
    struct Case {
        const char* where;
        Vec2 prey;
        float stickX;  // the lion faces +z
    };
    const Case cases[] = {
        {"ahead", {0, 30}, 0.0f},  {"a little right", {3, 30}, 0.19f},          {"right", {30, 0}, 1.0f},
        {"left", {-30, 0}, -1.0f}, {"behind, a little left", {-1, -30}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SceneObject& p = prey(c.prey.x, c.prey.y);
        drive();
        // The stick is held in the unit circle: full ahead with a turn is (x, 1) made unit length.
        const Vec2 held = glm::normalize(Vec2{c.stickX, 1.0f});
        EXPECT_NEAR(joystick.stick().x, held.x, 0.01f);
        EXPECT_NEAR(joystick.stick().y, held.y, 0.01f);
        EXPECT_EQ(joystick.direction(), Joystick::Direction::Up) << "always the run";
        scene.destroy(p);
        world.engine().runFrame();
    }
}

TEST_F(AutopilotHands, ChasesTheNearestPreyStillRoamingAndStandsWhenNoneIs) {
    prey(-5, 0, false);  // caught: its AI is off
    prey(30, 0);
    drive();
    EXPECT_GT(joystick.stick().x, 0.5f) << "the caught prey on the left is left alone";

    for (SceneObject* p : scene.findAllWithTag("Enemy")) scene.destroy(*p);
    world.engine().runFrame();
    drive();
    EXPECT_EQ(joystick.stick(), Vec2(0.0f));
    EXPECT_TRUE(drive().empty()) << "a stick already where the hands want it makes no event";
}

// A catch switches the prey's AI off and changes nothing else the scene's finders see: from the
// next frame on the chase leaves that prey, whatever the pilot had found before.
TEST_F(AutopilotHands, LeavesAPreyFromTheFrameItsAIIsSwitchedOff) {
    SceneObject& left = prey(-20, 0);
    prey(40, 0);
    drive();
    EXPECT_LT(joystick.stick().x, -0.5f) << "the nearer prey, on the left";
    left.getInChildren<AIRig>()->setEnabled(false);
    drive();
    EXPECT_GT(joystick.stick().x, 0.5f) << "the caught one is left alone";
}

TEST_F(AutopilotHands, TapsTheJumpButtonCloseToThePreyOnly) {
    SceneObject& far = prey(0, 20);
    drive();
    EXPECT_NE(lion.get<Animation>()->currentName(), "JumpAttack");
    scene.destroy(far);
    world.engine().runFrame();
    prey(0, 2);
    const Hands hands = drive();
    ASSERT_FALSE(hands.empty());
    EXPECT_EQ(hands.back(), (InputEvent{.kind = InputEvent::Kind::Tap, .name = "JumpButton"}))
        << "a tap on the button, as a finger's";
    EXPECT_EQ(lion.get<Animation>()->currentName(), "JumpAttack");
}

TEST_F(AutopilotHands, LeavesTheStickAloneWhileTheJoystickIsAway) {
    prey(30, 0);
    joystick.setStick({0.0f, -0.5f});
    joystick.object().setActive(false);  // paused, or the level's end
    EXPECT_TRUE(drive().empty());
    EXPECT_EQ(joystick.stick(), Vec2(0.0f, -0.5f));
}

}  // namespace
}  // namespace prowl
