// Tap routing: the topmost widget under the finger takes the tap, a widget without a button
// swallows it, a hidden panel takes nothing; buttons call their handlers in order, each guarded;
// the pressed look follows the pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/World.h"
#include "game/GameClasses.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"
#include "tests/support/FaultCheck.h"

using namespace prowl;

namespace {

// Builds small scenes of overlapping widgets, taps or presses at chosen points, and checks two
// results separately: whether the UI took the pointer, and which handlers ran. Buttons name their
// handlers by class and method, so SetUp registers Clicks under those names first; each handler
// then writes to the fixture's journal, which keeps the order of calls. A press lasts from
// pointerDown to pointerUp, so one UiInput must see both halves of a click. The safe-area test at
// the end needs no engine and checks geometry alone.
const UiScreen kScreen{};
const Vec2 kCentre = kScreen.size * 0.5f;

// Handlers that note each call in a shared journal: Click notes the object's name.
struct Clicks : Component {
    static constexpr std::string_view kClassName = "Clicks";
    // Must be set before a handler runs, since the handlers use it without a null check.
    std::vector<std::string>* journal = nullptr;
    void click() { journal->push_back(object().name()); }
    void first() { journal->push_back("first"); }
    void second() { journal->push_back("second"); }
    void faulty() {
        // Noted before the throw, so the journal proves that the handler was entered.
        journal->push_back("faulty");
        throw MissingReference("the faulty handler's reference is not set");
    }
};

struct UiInputTest : ::testing::Test, FaultCheck {
    void TearDown() override { checkFaults(engine); }
    void SetUp() override {
        game::resetGameStatics();
        // The names given here are the ones the bindings use: {o, "Clicks", "Click"} reaches
        // Clicks::click through them.
        engine.classes()
            .add<Clicks>()
            .handler("Click", &Clicks::click)
            .handler("First", &Clicks::first)
            .handler("Second", &Clicks::second)
            .handler("Faulty", &Clicks::faulty);
    }

    MemoryStore store;
    World world{store};
    Engine& engine = world.engine();
    // A pointer and not a reference, because the table test points it at a new scene for each
    // case.
    Scene* scene = &engine.resetScene(0, "ui");
    std::vector<std::string> journal;
    UiInput input;

    // A widget 200 x 100 units across centred on the screen, under `parent` when given.
    SceneObject& widget(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = scene->createObject({.name = name, .parent = parent});
        // With no offset the widget reaches 100 units left and right of the centre and 50 up and
        // down, so a tap at kCentre hits it.
        o.add<Widget>().size = {200, 100};
        return o;
    }
    // A centred widget whose button notes the object's name when clicked.
    SceneObject& button(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = widget(name, parent);
        // The Clicks component sits on the button's own object, so the name click() notes tells
        // which button was hit.
        o.add<Clicks>().journal = &journal;
        o.add<Button>().onClick.push_back({o, "Clicks", "Click"});
        return o;
    }
    // A panel gets no Widget of its own here; it affects a tap through its alpha and its `covers`
    // flag.
    SceneObject& panel(const std::string& name, float alpha) {
        SceneObject& o = scene->createObject({.name = name});
        o.add<Panel>().alpha = alpha;
        return o;
    }
    // True means that the UI took the tap, even if no handler ran.
    bool tapCentre() { return input.tap(*scene, kCentre, kScreen); }
};

}  // namespace

TEST_F(UiInputTest, TheTopmostWidgetUnderTheFingerTakesTheTap) {
    struct Case {
        const char* what;
        std::function<void(UiInputTest&)> build;
        std::vector<std::string> clicked;
        // Kept apart from `clicked`: the lock takes the tap and clicks nothing, so it expects true
        // with an empty journal.
        bool taken;
    };
    const std::vector<Case> cases = {
        {"a later sibling over an earlier one",
         [](UiInputTest& t) {
             // Creation order decides between siblings: B is made last and lies on top.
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
             // The order follows the whole tree: Later comes after Parent and everything under it,
             // so depth alone does not put Child on top.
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
             t.button("Shown");
             // Made last, so it would win the tap if its panel's alpha were not 0.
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
             t.button("Off").setActive(false);
         },
         {"Shown"},
         true},
        {"a disabled button that still blocks",
         [](UiInputTest& t) {
             t.button("Below");
             // Disabling stops the click but not the blocking, so Below gets nothing. Switching
             // the object off, as in the case before, lets the tap through.
             t.button("Disabled").get<Button>()->setEnabled(false);
         },
         {},
         true},
        {"a button drawn before a shown screen that covers the UI",
         [](UiInputTest& t) {
             t.button("Below");
             // Covering shuts out what was drawn earlier without taking the tap itself, so the
             // result is false, unlike the lock's.
             t.panel("Paused", 1.0f).get<Panel>()->covers = true;
         },
         {},
         false},
        {"a covering screen's own button",
         [](UiInputTest& t) {
             t.button("Below");
             SceneObject& paused = t.panel("Paused", 1.0f);
             paused.get<Panel>()->covers = true;
             // As a child of the covering panel it is drawn after it and stays within reach.
             t.button("Resume", &paused);
         },
         {"Resume"},
         true},
        {"a button before a hidden covering screen",
         [](UiInputTest& t) {
             t.button("Below");
             // With alpha 0 the panel's `covers` flag has no effect.
             t.panel("Paused", 0.0f).get<Panel>()->covers = true;
         },
         {"Below"},
         true},
        {"a tap beside every widget",
         [](UiInputTest& t) {
             // Spans 300 to 500 units right of the centre, so the tap at the centre misses it.
             t.button("Aside").get<Widget>()->offset = {400, 0};
         },
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before build(), whose helpers create their objects in `scene`. The journal is
        // shared between cases too, so it is emptied as well.
        scene = &engine.resetScene(0, "ui");
        journal.clear();
        c.build(*this);
        EXPECT_EQ(tapCentre(), c.taken);
        EXPECT_EQ(journal, c.clicked);
    }
}

TEST_F(UiInputTest, AClickCallsEveryHandlerInOrderEachGuarded) {
    expectFaults(1);  // the second handler is missing its reference
    SceneObject& handlers = scene->createObject({.name = "Handlers"});
    handlers.add<Clicks>().journal = &journal;
    SceneObject& gone = scene->createObject({.name = "Gone"});
    gone.add<Clicks>().journal = &journal;
    SceneObject& play = widget("Play");
    // Five bindings, two of which run cleanly: Faulty throws, the third's object is destroyed
    // below, and the fourth names a Panel that Handlers does not have. Second comes last to prove
    // that none of these stops the rest. Only the throw counts as a fault; the two bindings that
    // name nothing are just logged.
    play.add<Button>().onClick = {{handlers, "Clicks", "First"},
                                  {handlers, "Clicks", "Faulty"},
                                  {gone, "Clicks", "First"},
                                  {handlers, "Panel", "First"},
                                  {handlers, "Clicks", "Second"}};
    scene->destroy(gone);
    // A frame passes before the tap, so the click meets a binding whose object is already gone.
    engine.runFrame();
    LogCapture log(engine.log());

    EXPECT_TRUE(tapCentre());
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "faulty", "second"}));
    EXPECT_EQ(log.countContaining("the faulty handler's reference is not set"), 1u);
    EXPECT_EQ(log.countContaining("button binding Clicks.First on '(gone)' names nothing"), 1u);
    EXPECT_EQ(log.countContaining("button binding Panel.First on 'Handlers' names nothing"), 1u);
}

TEST_F(UiInputTest, PressedLookFollowsThePointerAndAClickNeedsUpOnTheSameButton) {
    SceneObject& shown = panel("Panel", 1.0f);
    SceneObject& a = button("A", &shown);
    SceneObject& b = button("B", &shown);
    a.get<Widget>()->offset = {-300, 0};
    b.get<Widget>()->offset = {300, 0};
    const Vec2 onA = a.get<Widget>()->rect(kScreen).centre();
    const Vec2 onB = b.get<Widget>()->rect(kScreen).centre();
    // A ends 200 units left of the centre and B starts 200 units right of it, so this point lies
    // in the gap.
    const Vec2 beside = kCentre;
    Button& buttonA = *a.get<Button>();

    EXPECT_TRUE(input.pointerDown(*scene, onA, kScreen));
    EXPECT_TRUE(buttonA.pressed());
    EXPECT_TRUE(input.pointerUp(*scene, onA, kScreen));
    EXPECT_FALSE(buttonA.pressed());
    EXPECT_EQ(journal, std::vector<std::string>{"A"});

    journal.clear();
    input.pointerDown(*scene, onA, kScreen);
    // B takes the pointer here but was not the button pressed, so neither is clicked.
    input.pointerUp(*scene, onB, kScreen);
    EXPECT_FALSE(buttonA.pressed());
    input.pointerDown(*scene, onA, kScreen);
    EXPECT_FALSE(input.pointerUp(*scene, beside, kScreen));
    input.pointerDown(*scene, onA, kScreen);
    // Hidden between down and up: the release finds nothing to take it, yet A must still lose its
    // pressed look.
    shown.get<Panel>()->alpha = 0.0f;
    EXPECT_FALSE(input.pointerUp(*scene, onA, kScreen));
    EXPECT_FALSE(buttonA.pressed());
    EXPECT_TRUE(journal.empty()) << "a click needs the pointer down and up on the same shown button";
}

TEST_F(UiInputTest, PressedButtonThatGoesAwayIsForgotten) {
    SceneObject& a = button("A");
    input.pointerDown(*scene, kCentre, kScreen);
    scene->destroy(a);
    engine.runFrame();
    // B stands exactly where A was. Its widget takes the release, but the press belonged to A, so
    // B is not clicked.
    SceneObject& b = button("B");
    EXPECT_TRUE(input.pointerUp(*scene, kCentre, kScreen));
    EXPECT_FALSE(b.get<Button>()->pressed());
    EXPECT_TRUE(journal.empty());
}

TEST(SafeArea, WidgetsAreAnchoredInThePartOfTheScreenNoNotchHides) {
    // A phone of 844 x 390 points, its notch on the left in landscape: 47 points hidden.
    const UiScreen plain = UiScreen::ofPixels(844, 390);
    // Insets are fractions of the screen's sides, not pixels, hence the divisions; the sides left
    // out hide nothing.
    const UiScreen notched = UiScreen::ofPixels(844, 390, {.left = 47.0f / 844.0f, .bottom = 21.0f / 390.0f});
    // The 390-point height maps to 720 units, about 1.846 units a point, so the notch hides about
    // 86.8 units and the home bar about 38.8.
    const float hidden = 47.0f * plain.unitsPerPixel(390, 844);
    struct Case {
        Vec2 anchor, offset, plainCentre, notchedCentre;
    };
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
    // Worked out, the notched centres are about (146.8, 60) for the pause button, y = 601.2 for
    // the jump button, and (822.5, 340.6) for the middle.
    for (const Case& c : cases) {
        Widget w;
        w.anchor = c.anchor;
        w.offset = c.offset;
        EXPECT_NEAR(w.rect(plain).centre().x, c.plainCentre.x, 1e-3);
        EXPECT_NEAR(w.rect(plain).centre().y, c.plainCentre.y, 1e-3);
        EXPECT_NEAR(w.rect(notched).centre().x, c.notchedCentre.x, 1e-3);
        EXPECT_NEAR(w.rect(notched).centre().y, c.notchedCentre.y, 1e-3);
    }
    // Insets a host got wrong never take more than a quarter of a side, nor a NaN anything.
    const UiScreen wild = UiScreen::ofPixels(844, 390, {.left = 0.9f, .top = -1.0f, .right = NAN});
    // The left inset of 0.9 is cut to 0.25. The top's -1 and the right's NaN both count as 0, so
    // those edges stay at the screen's own.
    EXPECT_NEAR(wild.safe().min.x, wild.size.x * 0.25f, 1e-3);
    EXPECT_EQ(wild.safe().min.y, 0.0f);
    EXPECT_EQ(wild.safe().max.x, wild.size.x);
}
