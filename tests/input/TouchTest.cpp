// Several fingers at once on a touch screen: one thumb holds the joystick while the other taps
// buttons, and no finger takes over what another one holds.

#include <gtest/gtest.h>

#include "app/World.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"
#include "tests/support/FaultCheck.h"

using namespace prowl;

namespace {

// Counts the clicks of the buttons bound to it.
struct Taps : Component {
    static constexpr std::string_view kClassName = "Taps";
    int jumps = 0, pauses = 0;
    void Jump() { ++jumps; }
    void Pause() { ++pauses; }
};

class TouchTest : public ::testing::Test, public FaultCheck {
  protected:
    // The engine is checked after each test body, while the world still exists, because the
    // fixture's members are destroyed only later.
    void TearDown() override { checkFaults(world.engine()); }
    void SetUp() override {
        // The handler names given here are the strings that button() stores in its click bindings,
        // so both places must spell them alike.
        world.engine().classes().add<Taps>().handler("Jump", &Taps::Jump).handler("Pause", &Taps::Pause);
        taps = &lion.add<Taps>();
        joystick = &scene.createObject({.name = "ETJoyStick"}).add<Joystick>();
        joystick->target = lion;
        button("JumpButton", {0.85f, 0.8f}, "Jump");
        button("PauseButton", {0.85f, 0.15f}, "Pause");
        devices().setScreen({{1280.0f, 720.0f}});
    }
    void button(const char* name, Vec2 anchor, const char* handler) {
        SceneObject& o = scene.createObject({.name = name});
        Widget& w = o.add<Widget>();
        w.anchor = anchor;
        w.size = {150, 150};
        o.add<Button>().onClick.push_back({lion, "Taps", handler});
    }
    DeviceInput& devices() { return world.devices(); }

    // Declaration order matters: world takes the store, scene comes from world, and lion is
    // created in scene. Members are destroyed in reverse order, so the store outlives the world
    // that uses it.
    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(1, "touch");
    SceneObject& lion = scene.createObject({.name = "Lion"});
    Taps* taps = nullptr;
    Joystick* joystick = nullptr;
    // Each centre is the button's anchor times the 1280 by 720 screen: 0.85 * 1280 = 1088 across,
    // and 0.8 * 720 = 576 or 0.15 * 720 = 108 down. A change to an anchor or to the screen size
    // needs new numbers here.
    const Vec2 jump{1088.0f, 576.0f};  // the centres of the two buttons
    const Vec2 pause{1088.0f, 108.0f};
};

}  // namespace

TEST_F(TouchTest, OneThumbSteersWhileTheOtherTapsJump) {
    const int thumb = 7, finger = 9;
    devices().pointerDown({200, 500}, thumb);
    devices().pointerMove({200, 400}, thumb);  // a full radius up
    world.engine().runFrame();
    EXPECT_NEAR(joystick->stick().y, 1.0f, 1e-4f);

    // Press and release both arrive between two frames, so the click must count although no frame
    // saw the button held.
    devices().pointerDown(jump, finger);
    devices().pointerUp(jump, finger);
    // The thumb is now 50 right of and 100 above its starting point. With a radius of 100 that
    // makes x 0.5, or about 0.45 if the stick is cut to unit length, and both pass the 0.3 limit.
    devices().pointerMove({250, 400}, thumb);
    world.engine().runFrame();
    EXPECT_EQ(taps->jumps, 1);
    EXPECT_GT(joystick->stick().x, 0.3f) << "the thumb still steers after the tap";

    devices().pointerUp({250, 400}, thumb);
    world.engine().runFrame();
    EXPECT_EQ(joystick->stick(), Vec2(0.0f));
    EXPECT_EQ(taps->jumps, 1) << "lifting the thumb clicks nothing";
}

TEST_F(TouchTest, ASecondFingerOnTheLeftHalfDoesNotTakeTheJoystick) {
    devices().pointerDown({200, 500}, 1);
    devices().pointerMove({300, 500}, 1);
    // This finger also lands on the left half and moves 200 up. Had it taken the stick, y would be
    // 1 and x 0.
    devices().pointerDown({100, 300}, 2);
    devices().pointerMove({100, 100}, 2);
    world.engine().runFrame();
    EXPECT_NEAR(joystick->stick().x, 1.0f, 1e-4f);
    EXPECT_NEAR(joystick->stick().y, 0.0f, 1e-4f) << "only the holding finger drags the stick";

    devices().pointerUp({100, 100}, 2);
    world.engine().runFrame();
    EXPECT_NEAR(joystick->stick().x, 1.0f, 1e-4f) << "the other finger lifting lets nothing go";
}

TEST_F(TouchTest, EachFingerClicksTheButtonItWentDownOn) {
    devices().pointerDown(jump, 1);
    devices().pointerDown(pause, 2);
    world.engine().runFrame();
    EXPECT_TRUE(scene.find("JumpButton")->get<Button>()->pressed());
    EXPECT_TRUE(scene.find("PauseButton")->get<Button>()->pressed());

    devices().pointerUp(pause, 2);
    devices().pointerUp(pause, 1);  // slid off its button onto the other one: no click
    world.engine().runFrame();
    EXPECT_EQ(taps->pauses, 1);
    EXPECT_EQ(taps->jumps, 0);
    // A release away from the button gives no click, but it must still end the pressed state.
    EXPECT_FALSE(scene.find("JumpButton")->get<Button>()->pressed());

    devices().pointerDown(jump);  // a mouse: pointer 0
    devices().pointerUp(jump);
    world.engine().runFrame();
    EXPECT_EQ(taps->jumps, 1);
}

// A finger that slides off the button it went down on shows it at rest (its lift clicks nothing),
// and pressed again when it slides back; it does not touch the look of another finger's button.
TEST_F(TouchTest, AButtonLooksPressedOnlyWhileItsFingerIsOnIt) {
    const Button& jumpButton = *scene.find("JumpButton")->get<Button>();
    const Button& pauseButton = *scene.find("PauseButton")->get<Button>();
    const int finger = 1, other = 2;
    devices().pointerDown(pause, finger);
    devices().pointerDown(jump, other);
    world.engine().runFrame();
    ASSERT_TRUE(pauseButton.pressed());

    devices().pointerMove({640.0f, 360.0f}, finger);
    world.engine().runFrame();
    EXPECT_FALSE(pauseButton.pressed()) << "slid off, as a lift there clicks nothing";
    EXPECT_TRUE(jumpButton.pressed()) << "the other finger still holds its button";

    devices().pointerMove(pause, finger);
    world.engine().runFrame();
    EXPECT_TRUE(pauseButton.pressed()) << "slid back on";

    devices().pointerMove({640.0f, 360.0f}, other);
    devices().pointerUp({640.0f, 360.0f}, other);
    devices().pointerUp(pause, finger);
    world.engine().runFrame();
    EXPECT_EQ(taps->pauses, 1);
    EXPECT_EQ(taps->jumps, 0);
    EXPECT_FALSE(pauseButton.pressed());
    EXPECT_FALSE(jumpButton.pressed());
}

// The jump button acts as the finger lands (the way the level binds it): a thumb on the joystick
// and a finger held on jump leap once, at once, and neither takes the other's touch.
TEST_F(TouchTest, AFingerLandingOnAPressButtonLeapsOnceWhileTheThumbSteers) {
    Button& jumpButton = *scene.find("JumpButton")->get<Button>();
    jumpButton.onPress = std::move(jumpButton.onClick);
    jumpButton.onClick.clear();
    const int thumb = 3, finger = 4, other = 5;
    devices().pointerDown({200, 500}, thumb);
    devices().pointerMove({200, 400}, thumb);
    world.engine().runFrame();

    devices().pointerDown(jump, finger);
    world.engine().runFrame();
    EXPECT_EQ(taps->jumps, 1) << "the leap comes with the touch, not the lift";
    EXPECT_TRUE(jumpButton.pressed());
    EXPECT_NEAR(joystick->stick().y, 1.0f, 1e-4f) << "the thumb still holds the stick";

    devices().pointerDown(pause, other);
    for (int frame = 0; frame < 30; ++frame) world.engine().runFrame();
    devices().pointerMove({300, 400}, thumb);
    devices().pointerUp(pause, other);
    world.engine().runFrame();
    EXPECT_EQ(taps->jumps, 1) << "held, it leaps only once";
    EXPECT_EQ(taps->pauses, 1) << "the other finger's button clicks as before";
    EXPECT_GT(joystick->stick().x, 0.5f);

    devices().pointerUp(jump, finger);
    world.engine().runFrame();
    EXPECT_EQ(taps->jumps, 1) << "the lift is no second leap";
    EXPECT_FALSE(jumpButton.pressed());
    EXPECT_GT(joystick->stick().x, 0.5f) << "lifting the jump finger lets go of nothing the thumb holds";
}
