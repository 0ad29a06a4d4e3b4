// Tap routing: the topmost widget under the finger takes the tap, a widget without a button
// swallows it, a hidden panel takes nothing; buttons call their handlers in order, each guarded;
// the pressed look follows the pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "app/World.h"
#include "game/GameClasses.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"
#include "tests/support/FaultCheck.h"
#include "tests/support/TempFolder.h"

using namespace prowl;

namespace {

// One screen serves the tap and pointer tests alike. Helper-made widgets sit on its centre unless
// a test moves them, so they overlap fully and stacking, not position, decides which one a tap
// reaches.
const UiScreen kScreen{};
const Vec2 kCentre = kScreen.size * 0.5f;

// Handlers that note each call in a shared journal: Click notes the object's name.
struct Clicks : Component {
    static constexpr std::string_view kClassName = "Clicks";
    // Not owned, and the handlers dereference it unchecked: whoever adds a Clicks must set it
    // before a tap can reach one of its handlers.
    std::vector<std::string>* journal = nullptr;
    void click() { journal->push_back(object().name()); }
    void press() { journal->push_back("press " + object().name()); }
    void first() { journal->push_back("first"); }
    void second() { journal->push_back("second"); }
    // Notes itself before it throws, so the journal proves the handler was entered even though the
    // call ends as a fault.
    void faulty() {
        journal->push_back("faulty");
        throw MissingReference("the faulty handler's reference is not set");
    }
};

// Each test gets its own world, with helpers that build buttons writing to one journal. Bindings
// find their handlers by the names registered in SetUp, so a new handler on Clicks has to be added
// there before a binding can name it.
struct UiInputTest : ::testing::Test, FaultCheck {
    // The counts must be equal, so a test that announces a fault which then does not happen fails
    // as well.
    void TearDown() override { checkFaults(engine); }
    void SetUp() override {
        game::resetGameStatics();
        engine.classes()
            .add<Clicks>()
            .handler("Click", &Clicks::click)
            .handler("Press", &Clicks::press)
            .handler("First", &Clicks::first)
            .handler("Second", &Clicks::second)
            .handler("Faulty", &Clicks::faulty);
    }

    // The order of these members matters: the world is built on the store, the engine reference
    // comes from the world, and the scene comes from the engine.
    MemoryStore store;
    World world{store};
    Engine& engine = world.engine();
    // A pointer rather than a reference, because the tests that run a table of cases point it at a
    // new scene for each one, and the helpers below build into whatever it points at.
    Scene* scene = &engine.resetScene(0, "ui");
    // Declared after the world, so it is destroyed first: a Clicks must not write to it while the
    // world is being torn down.
    std::vector<std::string> journal;
    UiInput input;

    // A widget 200 x 100 units across centred on the screen, under `parent` when given.
    SceneObject& widget(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = scene->createObject({.name = name, .parent = parent});
        o.add<Widget>().size = {200, 100};
        return o;
    }
    // A centred widget whose button notes the object's name when clicked.
    SceneObject& button(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = widget(name, parent);
        o.add<Clicks>().journal = &journal;
        // A binding is the target object, the class name and the handler name. Here the button
        // targets its own object, so the journal entry tells which button was clicked.
        o.add<Button>().onClick.push_back({o, "Clicks", "Click"});
        return o;
    }
    // A top-level panel without a widget of its own: it can hide or cover others through its alpha
    // and flags, but gives a tap nothing to land on.
    SceneObject& panel(const std::string& name, float alpha) {
        SceneObject& o = scene->createObject({.name = name});
        o.add<Panel>().alpha = alpha;
        return o;
    }
    // A centred widget whose button acts at the press (the jump button), noting "press <name>".
    SceneObject& pressButton(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = widget(name, parent);
        o.add<Clicks>().journal = &journal;
        // onClick stays empty, so any note from this button comes from the press and not from the
        // lift.
        o.add<Button>().onPress.push_back({o, "Clicks", "Press"});
        return o;
    }
    // True when a widget took the tap, even if no handler ran: a lock or a disabled button gives
    // true with an empty journal.
    bool tapCentre() { return input.tap(*scene, kCentre, kScreen); }
};

}  // namespace

// Each case checks two results, because an empty journal alone cannot tell a tap that was
// swallowed (taken) from one that found nothing (not taken).
TEST_F(UiInputTest, TheTopmostWidgetUnderTheFingerTakesTheTap) {
    struct Case {
        const char* what;
        // Takes the fixture as a parameter, so the captureless lambdas in the table can use its
        // helpers.
        std::function<void(UiInputTest&)> build;
        std::vector<std::string> clicked;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"a later sibling over an earlier one",
         [](UiInputTest& t) {
             // A and B have the same rectangle, so the order of creation is all that separates
             // them: B comes later and lies on top.
             t.button("A");
             t.button("B");
         },
         {"B"},
         true},
        {"a child over its parent",
         [](UiInputTest& t) { t.button("Child", &t.button("Parent")); },
         {"Child"},
         true},
        {"a later top-level object over an earlier one's child",
         [](UiInputTest& t) {
             // The order runs through a whole subtree before the next top-level object: Parent,
             // Child, Later. Being nested deeper does not lift Child above Later.
             t.button("Child", &t.widget("Parent"));
             t.button("Later");
         },
         {"Later"},
         true},
        {"a lock over a level button",
         [](UiInputTest& t) { t.widget("Lock", &t.button("Level2")); },
         {},
         true},
        {"a decoration that lets taps through",
         [](UiInputTest& t) { t.widget("Glow", &t.button("Level2")).get<Widget>()->blocksTaps = false; },
         {"Level2"},
         true},
        {"a hidden panel's button over a shown button",
         [](UiInputTest& t) {
             // Hidden comes last and would win if the panel's alpha were ignored; instead the tap
             // falls through to Shown.
             t.button("Shown");
             t.button("Hidden", &t.panel("Panel", 0.0f));
         },
         {"Shown"},
         true},
        {"a hidden panel's button alone",
         [](UiInputTest& t) { t.button("Hidden", &t.panel("Panel", 0.0f)); },
         {},
         false},
        {"a button deep under a hidden panel",
         [](UiInputTest& t) { t.button("Deep", &t.widget("Group", &t.panel("Panel", 0.0f))); },
         {},
         false},
        {"a faint panel's button",
         [](UiInputTest& t) { t.button("Faint", &t.panel("Panel", 0.3f)); },
         {"Faint"},
         true},
        {"a switched-off button over a shown one",
         [](UiInputTest& t) {
             t.button("Shown");
             // An inactive object is out of the way altogether and the tap goes on to the button
             // below, unlike the disabled button of the next case.
             t.button("Off").setActive(false);
         },
         {"Shown"},
         true},
        {"a disabled button that still blocks",
         [](UiInputTest& t) {
             t.button("Below");
             // Disabling the button leaves its widget in place, so the tap is taken there, calls
             // nothing and does not reach Below.
             t.button("Disabled").get<Button>()->setEnabled(false);
         },
         {},
         true},
        {"a button drawn before a shown screen that covers the UI",
         [](UiInputTest& t) {
             t.button("Below");
             // The panel has no widget, so nothing takes the tap, yet covers keeps it from the
             // button drawn earlier: not taken and not clicked.
             t.panel("Paused", 1.0f).get<Panel>()->covers = true;
         },
         {},
         false},
        {"a covering screen's own button",
         [](UiInputTest& t) {
             t.button("Below");
             SceneObject& paused = t.panel("Paused", 1.0f);
             paused.get<Panel>()->covers = true;
             // As a child of the covering panel, Resume comes after it in the order and stays
             // within reach, while Below is shut off.
             t.button("Resume", &paused);
         },
         {"Resume"},
         true},
        {"a button before a hidden covering screen",
         [](UiInputTest& t) {
             t.button("Below");
             t.panel("Paused", 0.0f).get<Panel>()->covers = true;
         },
         {"Below"},
         true},
        {"a tap beside every widget",
         [](UiInputTest& t) {
             // The widget is 200 units wide, so moved by 400 it spans 300 to 500 units right of
             // the centre, and the tap at the centre misses it.
             t.button("Aside").get<Widget>()->offset = {400, 0};
         },
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps one case's widgets from lying over the next one's. It
        // must be stored before build runs, as the helpers create their objects through this
        // pointer.
        scene = &engine.resetScene(0, "ui");
        journal.clear();
        c.build(*this);
        EXPECT_EQ(tapCentre(), c.taken);
        EXPECT_EQ(journal, c.clicked);
    }
}

TEST_F(UiInputTest, AClickCallsEveryHandlerInOrderEachGuarded) {
    // The two bindings below that name nothing are logged without counting as faults, so the
    // throwing handler accounts for the whole count.
    expectFaults(1);  // the second handler is missing its reference
    SceneObject& handlers = scene->createObject({.name = "Handlers"});
    handlers.add<Clicks>().journal = &journal;
    SceneObject& gone = scene->createObject({.name = "Gone"});
    gone.add<Clicks>().journal = &journal;
    SceneObject& play = widget("Play");
    // In order: a handler that runs, one that throws, one whose object is destroyed, one naming a
    // class its object does not have, and one that runs. The last shows that none of the three
    // failures ends the list.
    play.add<Button>().onClick = {{handlers, "Clicks", "First"},
                                  {handlers, "Clicks", "Faulty"},
                                  {gone, "Clicks", "First"},
                                  {handlers, "Panel", "First"},
                                  {handlers, "Clicks", "Second"}};
    // The frame that follows lets the destruction finish, so the binding points at an object that
    // is gone by the time of the tap.
    scene->destroy(gone);
    engine.runFrame();
    LogCapture log(engine.log());

    EXPECT_TRUE(tapCentre());
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "faulty", "second"}));
    EXPECT_EQ(log.countContaining("the faulty handler's reference is not set"), 1u);
    // The object's own name can no longer be had, so the message says '(gone)'; the next one can
    // still name 'Handlers', whose object lives.
    EXPECT_EQ(log.countContaining("button binding Clicks.First on '(gone)' names nothing"), 1u);
    EXPECT_EQ(log.countContaining("button binding Panel.First on 'Handlers' names nothing"), 1u);
}

TEST_F(UiInputTest, PressedLookFollowsThePointerAndAClickNeedsUpOnTheSameButton) {
    // Both buttons sit under one panel so that the end of the test can hide them between a press
    // and its lift.
    SceneObject& shown = panel("Panel", 1.0f);
    SceneObject& a = button("A", &shown);
    SceneObject& b = button("B", &shown);
    // With widgets 200 units wide, A spans -400 to -200 and B 200 to 400 from the centre, which
    // leaves the centre itself on neither button.
    a.get<Widget>()->offset = {-300, 0};
    b.get<Widget>()->offset = {300, 0};
    const Vec2 onA = a.get<Widget>()->rect(kScreen).centre();
    const Vec2 onB = b.get<Widget>()->rect(kScreen).centre();
    const Vec2 beside = kCentre;
    Button& buttonA = *a.get<Button>();

    EXPECT_TRUE(input.pointerDown(*scene, onA, kScreen));
    EXPECT_TRUE(buttonA.pressed());
    EXPECT_TRUE(input.pointerUp(*scene, onA, kScreen));
    EXPECT_FALSE(buttonA.pressed());
    EXPECT_EQ(journal, std::vector<std::string>{"A"});

    // Slid off, the button looks at rest, as the lift there clicks nothing; slid back, pressed.
    journal.clear();
    input.pointerDown(*scene, onA, kScreen);
    input.pointerMove(*scene, beside, kScreen);
    EXPECT_FALSE(buttonA.pressed()) << "slid off onto no button";
    input.pointerMove(*scene, onA, kScreen);
    EXPECT_TRUE(buttonA.pressed()) << "slid back on";
    input.pointerMove(*scene, onB, kScreen);
    EXPECT_FALSE(buttonA.pressed()) << "slid onto another button";
    // The press belongs to the button where the pointer went down; sliding onto B does not hand it
    // over.
    EXPECT_FALSE(b.get<Button>()->pressed()) << "the other button was not pressed";
    input.pointerMove(*scene, onA, kScreen);
    input.pointerUp(*scene, onA, kScreen);
    EXPECT_EQ(journal, std::vector<std::string>{"A"}) << "slid off and back, the lift clicks";

    // Three presses on A that must not click: lifted on B, lifted on no button, and lifted on A
    // after its panel was hidden. The journal is left to gather over all three and checked once at
    // the end.
    journal.clear();
    input.pointerDown(*scene, onA, kScreen);
    input.pointerUp(*scene, onB, kScreen);
    EXPECT_FALSE(buttonA.pressed());
    input.pointerDown(*scene, onA, kScreen);
    EXPECT_FALSE(input.pointerUp(*scene, beside, kScreen));
    input.pointerDown(*scene, onA, kScreen);
    // The pointer does not move here, so the lift has to look again at what is shown instead of
    // relying on what was under the finger at the press.
    shown.get<Panel>()->alpha = 0.0f;
    EXPECT_FALSE(input.pointerUp(*scene, onA, kScreen));
    EXPECT_FALSE(buttonA.pressed());
    EXPECT_TRUE(journal.empty()) << "a click needs the pointer down and up on the same shown button";
}

TEST_F(UiInputTest, PressedButtonThatGoesAwayIsForgotten) {
    SceneObject& a = button("A");
    input.pointerDown(*scene, kCentre, kScreen);
    // A must be gone before B is created in the same place, so that the lift meets a button which
    // did not get the press.
    scene->destroy(a);
    engine.runFrame();
    SceneObject& b = button("B");
    // B's widget takes the lift, hence true, but the press began on A, so B is neither clicked nor
    // left looking pressed.
    EXPECT_TRUE(input.pointerUp(*scene, kCentre, kScreen));
    EXPECT_FALSE(b.get<Button>()->pressed());
    EXPECT_TRUE(journal.empty());
}

// What a pointer's down, up and cancel call, for buttons that act at the press, at the click, or both.
TEST_F(UiInputTest, ThePressActsAtOnceTheClickOnlyAtTheLiftOnTheSameButton) {
    // Down and Up happen at the centre, UpBeside lifts away from the button, and Cancel ends the
    // press without a position.
    enum Step { Down, Up, UpBeside, Cancel };
    struct Case {
        const char* what;
        std::function<void(UiInputTest&)> build;
        std::vector<Step> steps;
        // Cumulative, since the journal is not cleared between steps: a press button taken through
        // Down, Up, Down, Up reads one note, one, two, two.
        std::vector<std::vector<std::string>> after;  // the journal after each step
    };
    using Notes = std::vector<std::string>;
    const auto jump = [](UiInputTest& t) { t.pressButton("Jump"); };
    const std::vector<Case> cases = {
        {"a press button acts while the pointer is still down, and its lift adds nothing",
         jump,
         {Down, Up},
         {{"press Jump"}, {"press Jump"}}},
        {"a press button slid off or cancelled has leapt already",
         jump,
         {Down, UpBeside, Down, Cancel},
         {{"press Jump"}, {"press Jump"}, {"press Jump", "press Jump"}, {"press Jump", "press Jump"}}},
        {"a press button pressed twice acts twice",
         jump,
         {Down, Up, Down, Up},
         {{"press Jump"}, {"press Jump"}, {"press Jump", "press Jump"}, {"press Jump", "press Jump"}}},
        {"a click button does nothing at the press",
         [](UiInputTest& t) { t.button("Menu"); },
         {Down, Up},
         {{}, {"Menu"}}},
        {"a click button slid off or cancelled does nothing",
         [](UiInputTest& t) { t.button("Menu"); },
         {Down, UpBeside, Down, Cancel},
         {{}, {}, {}, {}}},
        {"a button with both lists calls each once, at its moment",
         [](UiInputTest& t) {
             SceneObject& both = t.button("Both");
             // button() has already bound Click to onClick, so this addition gives one button both
             // lists.
             both.get<Button>()->onPress.push_back({both, "Clicks", "Press"});
         },
         {Down, Up},
         {{"press Both"}, {"press Both", "Both"}}},
        {"a press button under a shown screen that covers the UI",
         [](UiInputTest& t) {
             t.pressButton("Jump");
             t.panel("Paused", 1.0f).get<Panel>()->covers = true;
         },
         {Down, Up},
         {{}, {}}},
        {"a press button under a lock",
         [](UiInputTest& t) { t.widget("Lock", &t.pressButton("Jump")); },
         {Down, Up},
         {{}, {}}},
        {"a disabled press button",
         [](UiInputTest& t) { t.pressButton("Jump").get<Button>()->setEnabled(false); },
         {Down, Up},
         {{}, {}}},
        {"a press button on a hidden panel",
         [](UiInputTest& t) { t.pressButton("Jump", &t.panel("Panel", 0.0f)); },
         {Down, Up},
         {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene = &engine.resetScene(0, "ui");
        journal.clear();
        // The fixture's input outlives a case; starting afresh keeps a press from an earlier
        // case's scene out of this one.
        input = {};
        c.build(*this);
        // An ASSERT and not an EXPECT, because the loop below indexes after by step and would run
        // past its end if a case listed fewer results than steps.
        ASSERT_EQ(c.steps.size(), c.after.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            switch (c.steps[i]) {
                case Down:
                    input.pointerDown(*scene, kCentre, kScreen);
                    break;
                case Up:
                    input.pointerUp(*scene, kCentre, kScreen);
                    break;
                case UpBeside:
                    // The button reaches 100 units to each side of the centre, so 400 to the right
                    // is well clear of it.
                    input.pointerUp(*scene, kCentre + Vec2{400, 0}, kScreen);
                    break;
                case Cancel:
                    input.cancel();
                    break;
            }
            EXPECT_EQ(journal, Notes(c.after[i]));
        }
    }
}

// A press is heard as the button's click once, at the press; the lift of a press-only button is silent.
TEST_F(UiInputTest, APressCountsOnceForTheClickSoundAndADanglingBindingIsLogged) {
    SceneObject& jump = pressButton("Jump");
    SceneObject& gone = scene->createObject({.name = "Gone"});
    gone.add<Clicks>().journal = &journal;
    // This local hides the fixture's button() helper for the rest of the test.
    Button& button = *jump.get<Button>();
    // The dangling binding goes in front of the working one, so the jump is noted only if the list
    // goes on past a binding that names nothing.
    button.onPress.insert(button.onPress.begin(), HandlerRef{gone, "Clicks", "Press"});
    scene->destroy(gone);
    engine.runFrame();
    LogCapture log(engine.log());

    // This count is shared by all buttons and may already hold clicks from elsewhere, so the test
    // compares the difference and not the total.
    const std::uint64_t before = Button::everyClick();
    input.pointerDown(*scene, kCentre, kScreen);
    // Counted at the press although onClick is empty; the same check after the lift shows that it
    // adds no second click.
    EXPECT_EQ(button.clicks(), 1);
    EXPECT_TRUE(button.pressed());
    input.pointerUp(*scene, kCentre, kScreen);
    EXPECT_EQ(button.clicks(), 1);
    EXPECT_EQ(Button::everyClick(), before + 1);
    EXPECT_EQ(journal, std::vector<std::string>{"press Jump"}) << "the next handler still ran";
    EXPECT_EQ(log.countContaining("button binding Clicks.Press on '(gone)' names nothing"), 1u);
}

// A binding content gets wrong is told the same way, word for word but the list's name, whether the
// button calls it at the press or at the click.
TEST_F(UiInputTest, ABadPressBindingIsRefusedAsABadClickBindingIs) {
    const test::TempFolder folder;
    // A second world that reads its content from the temporary folder. The folder is declared
    // first, so it is removed after this world is gone.
    World files(store, {.contentRoot = folder.path()});
    // SetUp registered Clicks with the fixture's engine, not this one. Click is the one handler
    // registered here, which makes Clicks.Leap a name that cannot be found.
    files.engine().classes().add<Clicks>().handler("Click", &Clicks::click);
    int written = 0;  // a new file each time: the loader keeps what it parsed of a file
    const auto errorOf = [&](const std::string& list, const std::string& binding) -> std::string {
        const std::string file = "scene" + std::to_string(++written) + ".json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the loader opens it. For "onPress" and "#Jump:Clicks.Click" the Button gets
        // "onPress": ["#Jump:Clicks.Click"].
        std::ofstream(folder / file)
            << R"({"name": "S", "objects": [{"name": "Jump", "components": [{"class": "Clicks"},)"
            << R"({"class": "Button", ")" << list << R"(": [")" << binding << R"("]}]}]})";
        try {
            files.content().loadSceneFile(file, 0);
        } catch (const std::exception& e) {
            const std::string message = e.what();  // "<file>: <path>: <what is wrong>", less the file
            // The file name has to go because the two calls being compared write different files,
            // such as scene1.json and scene2.json.
            return message.substr(message.find(file) + file.size());
        }
        return "loaded";
    };
    // In order: an object the scene lacks, a handler not registered, an unknown class, a class
    // Jump does not carry, no object at all, and no dot between class and handler.
    for (const char* binding : {"#Ghost:Clicks.Click", "#Jump:Clicks.Leap", "#Jump:Nope.Click",
                                "#Jump:Panel.Click", "Clicks.Click", "#Jump:ClicksClick"}) {
        SCOPED_TRACE(binding);
        std::string onClick = errorOf("onClick", binding);
        const std::string onPress = errorOf("onPress", binding);
        // Without this check, two lists that both accepted a bad binding could look alike.
        EXPECT_NE(onPress, "loaded");
        EXPECT_NE(onPress.find("(Button).onPress[0]: "), std::string::npos) << onPress;
        // Rewrites the list's name, 7 characters long in both, so the rest must match exactly. Had
        // the onClick scene loaded, the name would not be found and replace would throw, which
        // fails the test too.
        onClick.replace(onClick.find("onClick"), 7, "onPress");
        EXPECT_EQ(onPress, onClick);
    }
    // The same scene with a sound binding loads, so the refusals above come from the bindings and
    // not from the JSON around them.
    EXPECT_EQ(errorOf("onPress", "#Jump:Clicks.Click"), "loaded");
}

TEST(SafeArea, WidgetsAreAnchoredInThePartOfTheScreenNoNotchHides) {
    // A phone of 844 x 390 points, its notch on the left in landscape: 47 points hidden.
    const UiScreen plain = UiScreen::ofPixels(844, 390);
    // Insets are fractions of the side they cut into, hence the division of points by the screen's
    // width or height.
    const UiScreen notched = UiScreen::ofPixels(844, 390, {.left = 47.0f / 844.0f, .bottom = 21.0f / 390.0f});
    // The hidden strip in UI units. The screen is 720 units high, so a pixel is 720 / 390, about
    // 1.85 units, and the notch hides about 86.8. The height is passed first here, while ofPixels
    // takes the width first.
    const float hidden = 47.0f * plain.unitsPerPixel(390, 844);
    struct Case {
        // The anchor is a fraction of the usable area, (0, 0) at its top left and (1, 1) at its
        // bottom right; the offset is in units from that point, with y growing downwards.
        Vec2 anchor, offset, plainCentre, notchedCentre;
    };
    // By the same scale 21 points come to about 38.8 units, so the jump button's centre rises from
    // 640 to about 601.2.
    const float bottomHidden = 21.0f * plain.unitsPerPixel(390, 844);
    const Case cases[] = {
        // top left (a pause button): moves right by what the notch hides
        {{0, 0}, {60, 60}, {60, 60}, {60 + hidden, 60}},
        // bottom right (the jump button): moves up by the home bar, not sideways
        {{1, 1}, {-80, -80}, {plain.size.x - 80, 640}, {plain.size.x - 80, 640 - bottomHidden}},
        // the centre of the screen: the centre of what is left
        {{0.5f, 0.5f},
         {0, 0},
         plain.size * 0.5f,
         {(hidden + plain.size.x) * 0.5f, (720 - bottomHidden) * 0.5f}},
    };
    for (const Case& c : cases) {
        Widget w;
        w.anchor = c.anchor;
        w.offset = c.offset;
        EXPECT_NEAR(w.rect(plain).centre().x, c.plainCentre.x, 1e-3);
        EXPECT_NEAR(w.rect(plain).centre().y, c.plainCentre.y, 1e-3);
        // The same widget is measured on both screens, so any shift comes from the insets alone.
        EXPECT_NEAR(w.rect(notched).centre().x, c.notchedCentre.x, 1e-3);
        EXPECT_NEAR(w.rect(notched).centre().y, c.notchedCentre.y, 1e-3);
    }
    // Insets a host got wrong never take more than a quarter of a side, nor a NaN anything.
    const UiScreen wild = UiScreen::ofPixels(844, 390, {.left = 0.9f, .top = -1.0f, .right = NAN});
    // The left inset of 0.9 is cut down to 0.25 of the width.
    EXPECT_NEAR(wild.safe().min.x, wild.size.x * 0.25f, 1e-3);
    // A negative inset counts as none, so the area starts at the very top instead of above the
    // screen.
    EXPECT_EQ(wild.safe().min.y, 0.0f);
    // The NaN on the right counts as none as well, which leaves the right edge at the full width.
    EXPECT_EQ(wild.safe().max.x, wild.size.x);
}
