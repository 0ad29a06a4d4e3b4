// The keyboard, the mouse and the gamepad mapped onto the game: keys push the stick, key
// shortcuts press buttons only while they show, a press on the left half holds the joystick there.

#include <gtest/gtest.h>

#include "app/World.h"
#include "platform/input/KeyShortcut.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"
#include "tests/support/FaultCheck.h"

using namespace prowl;

namespace {

// A level's pause flow in miniature: pausing swaps the game's panel for the paused one.
struct Level : Component {
    // The references below name their handlers by this string and by the names registered in
    // SetUp, so the spellings must agree.
    static constexpr std::string_view kClassName = "Level";
    int pauses = 0, resumes = 0;
    std::vector<std::string> stickEvents;  // the joystick's handlers, as they are called
    // Hiding is done through the panel's alpha. The pause button is a child of GamePlayPanel, so
    // it vanishes with it, and so its shortcut stops acting while the resume button's starts.
    void PauseButton() {
        ++pauses;
        setPanelAlpha(scene(), "GamePlayPanel", 0.0f);
        setPanelAlpha(scene(), "PausedPanel", 1.0f);
    }
    void ResumeButton() {
        ++resumes;
        setPanelAlpha(scene(), "PausedPanel", 0.0f);
        setPanelAlpha(scene(), "GamePlayPanel", 1.0f);
    }
    void Up() { stickEvents.push_back("up"); }
    void Right() { stickEvents.push_back("right"); }
    void Release() { stickEvents.push_back("release"); }
};

// Each test gets its own world with one small scene: a joystick at the bottom left, a pause button
// in the visible game panel and a resume button in the hidden paused one. Tests feed events to
// `devices()` and then run a frame, after which they look at the stick, the buttons and the
// counters in `level`.
class DeviceInputTest : public ::testing::Test, public FaultCheck {
  protected:
    void TearDown() override { checkFaults(world.engine()); }
    void SetUp() override {
        world.engine()
            .classes()
            .add<Level>()
            .handler("PauseButton", &Level::PauseButton)
            .handler("ResumeButton", &Level::ResumeButton)
            .handler("Up", &Level::Up)
            .handler("Right", &Level::Right)
            .handler("Release", &Level::Release);
        // Created before the rest, because the references below look up UICamera at the moment
        // they are built.
        level = &scene.createObject({.name = "UICamera"}).add<Level>();
        SceneObject& stickObject = scene.createObject({.name = "ETJoyStick"});
        stickWidget = &stickObject.add<Widget>();
        stickWidget->anchor = {0.0f, 1.0f};
        stickWidget->offset = {190.0f, -190.0f};
        // Half of this size, 130, is the radius that the pointer tests divide by: a finger 65
        // units from the centre along an axis pushes the stick half way on it.
        stickWidget->size = {260.0f, 260.0f};
        joystick = &stickObject.add<Joystick>();
        joystick->onUp = {scene.find("UICamera"), "Level", "Up"};
        joystick->onRight = {scene.find("UICamera"), "Level", "Right"};
        joystick->onRelease = {scene.find("UICamera"), "Level", "Release"};
        SceneObject& game = scene.createObject({.name = "GamePlayPanel"});
        game.add<Panel>();
        pauseButton = &widgetWithButton("PauseButton", {0.95f, 0.1f}, "PauseButton", &game);
        // Escape also belongs to the resume button's shortcut below. Which of the two acts depends
        // on which button is visible when the key goes down.
        shortcut(*pauseButton, {"Escape", "P", "PadStart", "FocusLost"}, "PauseButton");
        SceneObject& paused = scene.createObject({.name = "PausedPanel"});
        paused.add<Panel>().alpha = 0.0f;
        SceneObject& resume = widgetWithButton("ResumeButton", {0.5f, 0.5f}, "ResumeButton", &paused);
        shortcut(resume, {"Escape"}, "ResumeButton");
        // The pointer tests' coordinates are worked out for this screen. The pause button's
        // anchor, for one, lands at 0.95 * 1280 = 1216 and 0.1 * 720 = 72.
        devices().setScreen({{1280.0f, 720.0f}});
    }
    SceneObject& widgetWithButton(const char* name, Vec2 anchor, const char* handler,
                                  SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject({.name = name, .parent = parent});
        Widget& w = o.add<Widget>();
        w.anchor = anchor;
        w.size = {100.0f, 100.0f};
        o.add<Button>().onClick.push_back({scene.find("UICamera"), "Level", handler});
        return o;
    }
    // The shortcut sits on an object of its own, outside both panels, so it is `whileVisible` that
    // ties it to the button and not its place in the scene.
    void shortcut(SceneObject& shown, std::vector<std::string> keys, const char* handler) {
        KeyShortcut& s = scene.createObject({.name = std::string(handler) + "Key"}).add<KeyShortcut>();
        s.keys = std::move(keys);
        s.onPress.push_back({scene.find("UICamera"), "Level", handler});
        s.whileVisible = shown;
    }
    // Both the press and the lift come before the one frame, so a key tapped faster than a frame
    // must still count as pressed.
    void press(const char* key) {
        devices().keyDown(key);
        devices().keyUp(key);
        frame();
    }
    void frame() { world.engine().runFrame(); }
    DeviceInput& devices() { return world.devices(); }

    // The order of these members matters: the world is built on the store and the scene comes from
    // the world's engine, and members are initialised in the order they are declared.
    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(4, "devices");
    Level* level = nullptr;
    Widget* stickWidget = nullptr;
    Joystick* joystick = nullptr;
    SceneObject* pauseButton = nullptr;
};

}  // namespace

TEST_F(DeviceInputTest, KeysPushTheStickAndLetGoOnce) {
    struct Case {
        std::vector<const char*> held;
        Vec2 stick;
    };
    // About 0.7071, so that the diagonal (d, d) has length 1, like a single key's push. Opposite
    // keys cancel to zero.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{"W"}, {0, 1}},     {{"Up"}, {0, 1}},     {{"S"}, {0, -1}},     {{"A"}, {-1, 0}},
        {{"Right"}, {1, 0}}, {{"W", "D"}, {d, d}}, {{"W", "S"}, {0, 0}}, {{"Left", "D"}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (const char* k : c.held) devices().keyDown(k);
        frame();
        EXPECT_LT(glm::distance(joystick->stick(), c.stick), 1e-5f) << c.held.front();
        // Every key of the case is lifted and a frame run, so the next case starts from a stick at
        // rest.
        for (const char* k : c.held) devices().keyUp(k);
        frame();
        EXPECT_EQ(joystick->stick(), Vec2(0.0f));
    }
    // Once the keys are let go the devices leave the stick alone: the autopilot's holds.
    joystick->setStick({0.3f, 0.4f});
    frame();
    EXPECT_EQ(joystick->stick(), Vec2(0.3f, 0.4f));
}

TEST_F(DeviceInputTest, LosingTheFocusLetsGoOfWhatWasHeldAndPressesFocusLostOnce) {
    devices().keyDown("W");
    frame();
    ASSERT_EQ(joystick->stick(), Vec2(0, 1));
    // One call has two effects to check: W is let go although no keyUp came, and the shortcut
    // listing FocusLost presses the pause button's handler.
    devices().focusLost();
    frame();
    EXPECT_EQ(joystick->stick(), Vec2(0.0f)) << "the key's lift will never come; the lion stops now";
    EXPECT_EQ(level->pauses, 1);
    devices().focusLost();
    devices().focusGained();
    frame();
    EXPECT_EQ(level->pauses, 1) << "paused already: the pause button is hidden";
    EXPECT_EQ(level->resumes, 0) << "nothing resumes by itself";
}

TEST_F(DeviceInputTest, EveryDeviceGoesThroughTheSameEdgeRule) {
    using Events = std::vector<std::string>;
    // Clears the list first, so each check sees only the events of its own frames. Running thirty
    // of them would expose a handler called once per frame where it should be called once per
    // change.
    const auto over = [&](int frames) {
        level->stickEvents.clear();
        for (int i = 0; i < frames; ++i) frame();
        return level->stickEvents;
    };
    devices().keyDown("W");
    EXPECT_EQ(over(30), Events{"up"}) << "a held key: one event";
    devices().keyDown("D");
    EXPECT_EQ(over(30), Events{}) << "W and D: the diagonal keeps up";
    // With W gone the stick points right alone, so the direction changes without passing through a
    // release.
    devices().keyUp("W");
    EXPECT_EQ(over(30), Events{"right"});
    devices().keyUp("D");
    EXPECT_EQ(over(30), Events{"release"});

    GamepadState pad;
    pad.leftStick = {0.05f, 0.9f};
    devices().setGamepad(pad);
    EXPECT_EQ(over(30), Events{"up"}) << "a held gamepad stick";
    devices().setGamepad({});
    EXPECT_EQ(over(30), Events{"release"});

    const UiScreen screen{{1280.0f, 720.0f}};
    const Vec2 centre = stickWidget->rect(screen).centre();
    devices().pointerDown(centre, 3);
    // Screen y grows downward, so a negative step pushes the stick up. 120 of the 130 units of
    // radius is a push of about 0.92.
    devices().pointerMove(centre + Vec2{0.0f, -120.0f}, 3);
    EXPECT_EQ(over(30), Events{"up"}) << "a held finger";
    devices().pointerMove(centre + Vec2{10.0f, -125.0f}, 3);
    EXPECT_EQ(over(30), Events{});
    devices().pointerUp(centre + Vec2{10.0f, -125.0f}, 3);
    EXPECT_EQ(over(30), Events{"release"});
}

TEST_F(DeviceInputTest, AKeyLiftedWhileTheJoystickIsOffLetsGoWhenItIsBack) {
    devices().keyDown("Up");
    frame();
    // Switched off before the key is lifted, so the lift arrives while the joystick can't call its
    // handlers.
    joystick->object().setActive(false);  // the pause hides the joystick
    devices().keyUp("Up");
    frame();
    EXPECT_EQ(joystick->stick(), Vec2(0.0f)) << "let go, even switched off";
    // Drops the "up" of the first frame, so the release expected below has to come from the frame
    // after the joystick is back.
    level->stickEvents.clear();
    joystick->object().setActive(true);
    frame();
    EXPECT_EQ(level->stickEvents, std::vector<std::string>{"release"});
}

TEST_F(DeviceInputTest, EscapePausesAndResumesButNeverBothAtOnce) {
    press("Escape");
    EXPECT_EQ(level->pauses, 1);
    EXPECT_EQ(level->resumes, 0) << "the paused screen the press showed does not take the same press";
    press("P");
    EXPECT_EQ(level->pauses, 1) << "the pause button is hidden now";
    press("Escape");
    EXPECT_EQ(level->resumes, 1);
    EXPECT_EQ(level->pauses, 1) << "nor does the pause button the resume showed again";
    press("P");
    EXPECT_EQ(level->pauses, 2);
    press("Escape");
    // The Escape just above resumed, so the game panel is visible again. Only the button's own
    // inactive state is left to stop the next two presses.
    pauseButton->setActive(false);
    press("Escape");
    press("P");
    EXPECT_EQ(level->pauses, 2) << "a shortcut acts only while its widget is active";
}

TEST_F(DeviceInputTest, TheGamepadsStickHasADeadZoneAndItsButtonsAreKeys) {
    GamepadState pad;
    // This push is about 0.11 long, small enough to lie inside the dead zone.
    pad.leftStick = {0.1f, 0.05f};
    devices().setGamepad(pad);
    frame();
    EXPECT_EQ(joystick->stick(), Vec2(0.0f)) << "a resting stick is untouched";
    pad.leftStick = {0.0f, 1.0f};
    // The pad is sent as a whole state rather than as events, so a button is pressed when its name
    // first appears in `held` and lifted when a later state lacks it.
    pad.held = {"PadStart"};
    devices().setGamepad(pad);
    frame();
    EXPECT_NEAR(joystick->stick().y, 1.0f, 1e-5f);
    EXPECT_EQ(level->pauses, 1);
    devices().setGamepad(pad);  // still held: no second press
    frame();
    EXPECT_EQ(level->pauses, 1);
    devices().setGamepad({});
    frame();
    EXPECT_EQ(joystick->stick(), Vec2(0.0f));
}

TEST_F(DeviceInputTest, APressOnTheLeftHoldsTheJoystickThereUntilItLifts) {
    const Vec2 home = stickWidget->offset;
    // Left of the middle at 640 and away from the joystick's resting place, so the joystick has to
    // move to meet the finger.
    devices().pointerDown({500.0f, 300.0f});
    frame();
    EXPECT_LT(glm::distance(stickWidget->rect({{1280.0f, 720.0f}}).centre(), Vec2(500.0f, 300.0f)), 1e-3f)
        << "the joystick comes to the finger";
    devices().pointerMove({500.0f + 65.0f, 300.0f + 65.0f});  // half a radius right, half down
    frame();
    EXPECT_NEAR(joystick->stick().x, 0.5f, 1e-4f);
    // 65 of the 130 units of radius is 0.5, negative because the finger went down the screen while
    // the stick's y points up.
    EXPECT_NEAR(joystick->stick().y, -0.5f, 1e-4f);
    devices().pointerUp({565.0f, 365.0f});
    frame();
    EXPECT_EQ(joystick->stick(), Vec2(0.0f));
    EXPECT_EQ(stickWidget->offset, home) << "and goes home when it lifts";

    // The panel goes on the joystick's own object, which stays active, so it is visibility alone
    // that refuses the press.
    scene.find("ETJoyStick")->add<Panel>().alpha = 0.0f;  // the joystick hidden, as on a paused screen
    devices().pointerDown({300.0f, 600.0f});
    devices().pointerMove({400.0f, 600.0f});
    frame();
    EXPECT_EQ(joystick->stick(), Vec2(0.0f)) << "a hidden joystick takes no press";
}

TEST_F(DeviceInputTest, APressElsewhereIsATapOnTheUi) {
    // The middle of the pause button, in the right half of the screen, so the press must not move
    // the joystick.
    const Vec2 pause{1216.0f, 72.0f};
    devices().pointerDown(pause);
    frame();
    EXPECT_TRUE(pauseButton->get<Button>()->pressed());
    EXPECT_EQ(level->pauses, 0) << "a button clicks when the pointer lifts";
    devices().pointerUp(pause);
    frame();
    EXPECT_FALSE(pauseButton->get<Button>()->pressed());
    EXPECT_EQ(level->pauses, 1);
    EXPECT_EQ(joystick->stick(), Vec2(0.0f));
}

// A pointer taken away before it lifts (the system's gesture, a call, the window's focus gone)
// lets go of what it held and clicks nothing; the player never lifted it there.
TEST_F(DeviceInputTest, APointerTakenAwayLetsGoAndClicksNothing) {
    // Two pointers with different ids are held at once, one on the button and one on the joystick,
    // to show that each cancel lets go of its own.
    const Vec2 pause{1216.0f, 72.0f}, stick{500.0f, 300.0f};
    const Vec2 home = stickWidget->offset;
    devices().pointerDown(pause, 1);
    devices().pointerDown(stick, 2);
    // A full radius of 130 upward, hence a stick of exactly (0, 1) below.
    devices().pointerMove(stick + Vec2{0.0f, -130.0f}, 2);
    frame();
    ASSERT_TRUE(pauseButton->get<Button>()->pressed());
    ASSERT_EQ(joystick->stick(), Vec2(0, 1));
    devices().pointerCancel(1);
    devices().pointerCancel(2);
    frame();
    EXPECT_FALSE(pauseButton->get<Button>()->pressed());
    EXPECT_EQ(level->pauses, 0);
    EXPECT_EQ(joystick->stick(), Vec2(0.0f));
    EXPECT_EQ(stickWidget->offset, home);
    devices().pointerUp(pause, 1);
    frame();
    EXPECT_EQ(level->pauses, 0) << "a lift after the cancel belongs to no press";

    // The focus going while a finger rests on a button: when it lifts, on its return, nothing clicks.
    devices().pointerDown(pause, 3);
    frame();
    // This takes pointer 3 off the pause button and also fires the FocusLost shortcut. The single
    // pause counted below is the shortcut's, not a click.
    devices().focusLost();
    frame();
    ASSERT_EQ(level->pauses, 1) << "the focus lost pauses";
    const Vec2 resume{640.0f, 360.0f};
    // The resume button is in the middle of the screen and the pause has just made it visible, so
    // this press does land on it.
    devices().pointerDown(resume, 4);
    frame();
    // No second pause follows, as the pause button is hidden by now. What matters here is that the
    // press on the resume button is dropped.
    devices().focusLost();
    frame();
    EXPECT_FALSE(scene.find("ResumeButton")->get<Button>()->pressed());
    devices().pointerUp(resume, 4);
    frame();
    EXPECT_EQ(level->resumes, 0) << "the player was away: the lift clicks nothing";
}

// The screen is an event of its own, so a replay lays out each tap on the screen its run had.
TEST_F(DeviceInputTest, AScreenEventPlacesThePressesThatFollowIt) {
    // 0.95 * 1558 is about 1480, which lies 200 units beyond the right edge of the 1280 screen set
    // in SetUp.
    const Vec2 pauseOnAPhone{0.95f * 1558.0f, 72.0f};  // the pause button on a phone's wide screen
    devices().pointerDown(pauseOnAPhone);
    devices().pointerUp(pauseOnAPhone);
    frame();
    EXPECT_EQ(level->pauses, 0) << "off the edge of the 1280 x 720 screen";
    devices().pointerDown(pauseOnAPhone);
    // Sent between the press and the lift, all within one frame, so the events have to be handled
    // in the order they came: the press still belongs to the narrow screen, where it hit nothing.
    devices().setScreen({{1558.0f, 720.0f}});
    devices().pointerUp(pauseOnAPhone);
    frame();
    EXPECT_EQ(level->pauses, 0) << "pressed on the old screen, lifted on the new: no tap";
    // The same two events as at the start, now both on the wide screen, where they meet the
    // button.
    devices().pointerDown(pauseOnAPhone);
    devices().pointerUp(pauseOnAPhone);
    frame();
    EXPECT_EQ(level->pauses, 1);
}

TEST_F(DeviceInputTest, ShortcutsNamingNoKeyAreSaidWhenTheSceneLoads) {
    // Listens from before the scene is adopted, since the warnings are logged while it loads.
    LogCapture log(world.engine().log());
    auto next = std::make_unique<Scene>(world.engine(), 5, "next");
    // Two of the five names are wrong. The total of 2 at the end shows that Space, PadSouth and
    // F12 are accepted without a word.
    next->createObject({.name = "Jump"}).add<KeyShortcut>().keys = {"Spacebar", "Space", "F13", "PadSouth",
                                                                    "F12"};
    // The engine takes over the new scene here. The fixture's pointers refer to the old one, so
    // nothing after this line may use them.
    world.engine().adoptScene(std::move(next));
    EXPECT_EQ(log.countContaining("names no key 'Spacebar'"), 1u);
    EXPECT_EQ(log.countContaining("names no key 'F13'"), 1u);
    EXPECT_EQ(log.countContaining("names no key"), 2u);
}
