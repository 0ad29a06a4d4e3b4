// The main menu: its start-up arrangement, the level grid from stored progress, the panel table of
// its handlers, loading a level in the chosen mode, the outside links, and gaps in its content.

#include <gtest/gtest.h>
#include <prowl/BuildSettings.h>

#include <set>

#include "tests/frontend/MenuFixture.h"

using namespace prowl;
using namespace prowl::test;
using game::MainMenu;

namespace {

// Most tests here work on the fixture's own engine, with a menu built in code by build() or
// start(); those that need a real scene switch make a MenuWorld instead. build() stops before the
// first frame so that a test can still damage the content or swap a list, and the start steps then
// meet the change. start() is for tests that take the content as it is.
struct MainMenuTest : MenuWorldTest {
    // Asked of the engine at each call, since build() replaces the scene and a reference kept from
    // before it would belong to the old one.
    Scene& scene() { return engine.scene(); }
    // A fresh menu scene with every panel at `panelAlpha`; no frame has run yet.
    MenuObjects build(float panelAlpha = kUntouched) {
        // kUntouched marks a panel nobody has written to: an alpha that still equals it after a
        // start or a handler shows that the panel was left alone, which a plain 0 or 1 could not
        // show.
        return buildMenu(engine.resetScene(0, "menu"), panelAlpha);
    }
    // A fresh menu scene after its first frame (the start steps).
    MenuObjects start(float panelAlpha = kUntouched) {
        MenuObjects m = build(panelAlpha);
        engine.runFrame();
        return m;
    }
    // The entries of `objects` that are switched off.
    static std::set<int> switchedOff(const std::vector<SceneObject*>& objects) {
        // The set holds list positions, which run one below the slot numbers: the lock of slot 1
        // is entry 0, that of slot 48 entry 47.
        std::set<int> off;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (!objects[i]->activeSelf()) off.insert(static_cast<int>(i));
        return off;
    }
    // Log lines that contain every one of `parts`.
    static std::size_t linesWith(const LogCapture& log, std::initializer_list<std::string_view> parts) {
        std::size_t n = 0;
        for (const std::string& line : log.lines()) {
            // The parts may stand in any order on the line, but all on the same one; parts spread
            // over two lines count for neither.
            bool all = true;
            for (std::string_view part : parts) all = all && line.find(part) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }
};

}  // namespace

TEST_F(MainMenuTest, FreshInstallShowsTheConsentPanelAndOpensNoLevel) {
    // Set before the first frame, so the time scale of 1 checked below can only come from the
    // menu's own start-up.
    engine.setTimeScale(0.0f);  // as a paused level leaves it
    MenuObjects m = start();
    EXPECT_EQ(panelAlphas(scene()), kConsentShown);
    EXPECT_TRUE(switchedOff(m.locks).empty());
    EXPECT_TRUE(switchedOff(m.locks13).empty());
    EXPECT_EQ(engine.timeScale(), 1.0f);
    // The play button starts to slide in even though the consent panel is the one showing, so it
    // is already in place once consent is given.
    EXPECT_EQ(m.playButton->get<PositionTween>()->direction(), +1);
    engine.runFrame();
    EXPECT_GT(engine.deltaTime(), 0.0f) << "the menu runs at normal speed from its second frame";
}

TEST_F(MainMenuTest, StartArrangementFollowsTheStoredConsentAnswer) {
    // One value for each panel that panelAlphas() reports: the seven of the menu and, last, the
    // consent panel.
    const std::vector<float> untouched(8, kUntouched);
    struct Case {
        int stored;
        std::vector<float> alphas;
    };
    // An answer other than 0 or 1 makes the start steps write no panel at all, so all eight keep
    // kUntouched. The cases share one store and engine; each overwrites the answer, and start()
    // then builds a new scene.
    for (const Case& c :
         {Case{0, kConsentShown}, Case{1, kMainMenuShown}, Case{2, untouched}, Case{-1, untouched}}) {
        SCOPED_TRACE("GDPR = " + std::to_string(c.stored));
        store.set(game::kConsentKey, c.stored);
        store.set("PPOne", 1);
        MenuObjects m = start();
        EXPECT_EQ(panelAlphas(scene()), c.alphas);
        EXPECT_EQ(switchedOff(m.locks), std::set<int>{0}) << "the grid is built whatever the answer";
    }
}

// A slot counts as won only when its key holds the slot's own number. Slots run through the modes
// twelve at a time, so slot 13 is the first level of mode 1. The last slot of a mode opens two
// things: slot 24 holding 24 switches off entry 23 of the locks and, as 24 / 12 - 1 = 1, entry 1
// of the second list.
TEST_F(MainMenuTest, LevelGridRemovesTheLocksOfWonSlotsOnly) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string_view, int>> stored;
        std::set<int> levelsOff;
        std::set<int> levels13Off;
    };
    // The keys are written out rather than taken from the game's code, so a change of spelling
    // there, which would orphan progress already stored, fails here. The rows holding 13, 7 and 4
    // show that neither a larger nor a smaller number passes for a win.
    const std::vector<Case> cases = {
        {"slot 12 holding 12", {{"PPTwelve", 12}}, {11}, {0}},
        {"slot 12 holding 13", {{"PPTwelve", 13}}, {}, {}},
        {"slot 11 holding 11", {{"PPEleven", 11}}, {10}, {}},
        {"slot 13, mode 1's first level", {{"PPThirteen", 13}}, {12}, {}},
        {"slot 19 under its odd key", {{"PPNinteen", 19}}, {18}, {}},
        {"slot 24 holding 24", {{"PPTwentyFour", 24}}, {23}, {1}},
        {"slot 36 holding 36", {{"PPThirtySix", 36}}, {35}, {2}},
        {"slot 48 holding 48", {{"PPFortyEight", 48}}, {47}, {3}},
        {"slot 5 holding 7", {{"PPFive", 7}}, {}, {}},
        {"slot 5 holding 4", {{"PPFive", 4}}, {}, {}},
        {"neighbours 12 and 13", {{"PPTwelve", 12}, {"PPThirteen", 13}}, {11, 12}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A store and world for each case, as a key left from an earlier row would open locks the
        // next row expects closed.
        MemoryStore fresh;
        World w(fresh);
        // Stored before the first frame, because the grid is arranged from the store in the start
        // steps.
        for (auto [key, value] : c.stored) fresh.set(key, value);
        Scene& s = w.engine().resetScene(0, "menu");
        MenuObjects m = buildMenu(s);
        w.engine().runFrame();
        EXPECT_EQ(switchedOff(m.locks), c.levelsOff);
        EXPECT_EQ(switchedOff(m.locks13), c.levels13Off);
    }
}

TEST_F(MainMenuTest, EveryWonSlotOpensItsButton) {
    for (int slot = 1; slot <= game::kSlotCount; ++slot) game::recordWin(store, slot);
    MenuObjects m = start();
    // One lock for each of the 48 slots; slots 12, 24, 36 and 48 also account for the four of the
    // second list.
    EXPECT_EQ(switchedOff(m.locks).size(), 48u);
    EXPECT_EQ(switchedOff(m.locks13).size(), 4u);
}

TEST_F(MainMenuTest, PanelTableRowByRow) {
    // What one handler must leave behind, given that all panels read kUntouched and the mode is 3
    // when it is pressed.
    struct Row {
        std::string handler;
        std::vector<float> menuPanels;  // M, L, S1..S4, LD
        int tween;                      // +1 forwards, -1 backwards, 0 not played
        int mode;                       // the mode after the handler (it starts at 3)
        int loads = -1;                 // the scene loaded at the next frame; -1 for none
    };
    std::vector<Row> rows = {
        {"Play", {0, 1, 0, 0, 0, 0, 0}, -1, 3},
        {"LionSelectionbackbutton", {1, 0, 0, 0, 0, 0, 0}, +1, 3},
        {"Lion1SelecButton", {0, 0, 1, 0, 0, 0, 0}, 0, 0},
        {"Lion2SelectButton", {0, 0, 0, 1, 0, 0, 0}, 0, 1},
        {"Lion3SelectButton", {0, 0, 0, 0, 1, 0, 0}, 0, 2},
        {"Lion4SelectButton", {0, 0, 0, 0, 0, 1, 0}, 0, 3},
        {"LevelSelectionBackButton", {0, 1, 0, 0, 0, 0, 0}, +1, 3},
        {"Level13Button", {1, 0, 0, 0, 0, 0, 0}, 0, 3},
        {"BackCommingSoonPanelButton", {1, 0, 0, 0, 0, 0, 0}, +1, 3},
    };
    // Level5, for example, shows the loading panel alone, keeps mode 3, plays no tween and loads
    // scene 5: the scene index is the level number, whatever the mode.
    for (int level = 1; level <= 12; ++level)
        rows.push_back({"Level" + std::to_string(level), {0, 0, 0, 0, 0, 0, 1}, 0, 3, level});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.handler);
        MemoryStore rowStore;  // a world per row: a level handler leaves its scene switch pending
        MenuWorld menu(rowStore);
        menu.startMenu();
        menu.engine().runFrames(60);  // the start-up tween comes to rest
        PositionTween& tween = *menu.object("MainMenuPanel/PlayButton").get<PositionTween>();
        // Rows with tween 0 expect direction() to read 0, which the start-up slide would spoil if
        // it were still running.
        ASSERT_FALSE(tween.playing());
        MainMenu::selectLiontexture = 3;
        // Wipes what the start-up arranged, so a panel the handler forgets to set stays at
        // kUntouched and fails the comparison, even where its old alpha happened to be right.
        setAllPanels(menu.scene(), kUntouched);

        ASSERT_TRUE(menu.engine().invokeHandler(*menu.object("Menu").get<MainMenu>(), row.handler));
        std::vector<float> expected = row.menuPanels;
        expected.push_back(kUntouched);  // the consent panel is not the menu's handlers' business
        EXPECT_EQ(panelAlphas(menu.scene()), expected);
        // Read before the next frame, since the tween belongs to the menu scene and that frame may
        // switch to a level.
        EXPECT_EQ(tween.direction(), row.tween);
        EXPECT_EQ(MainMenu::selectLiontexture, row.mode);
        EXPECT_EQ(menu.engine().switchPending(), row.loads > 0);
        menu.engine().runFrame();
        // Index 0 is the menu itself, so this also shows that the handlers without a level stay in
        // it.
        EXPECT_EQ(menu.scene().buildIndex(), row.loads > 0 ? row.loads : 0);
    }
}

TEST_F(MainMenuTest, PlayButtonSlidesInAtStartAndOutOnPlay) {
    MenuObjects m = start();
    Widget& widget = *m.playButton->get<Widget>();
    engine.runFrames(60);
    EXPECT_EQ(widget.offset, Vec2(0, 0));
    engine.invokeHandler(*m.menu, "Play");
    engine.runFrames(60);
    // Play runs the same tween backwards, so the button ends where its slide-in began.
    EXPECT_EQ(widget.offset, Vec2(0, 400));
}

TEST_F(MainMenuTest, LionThreeThenLevelFiveLoadsSceneFiveInModeTwo) {
    store.set(game::kConsentKey, 1);
    MenuWorld menu(store);
    menu.startMenu();
    auto& mainMenu = *menu.object("Menu").get<MainMenu>();
    // The order matters: the lion sets the mode, and the level handler keeps it while asking for
    // the scene.
    ASSERT_TRUE(menu.engine().invokeHandler(mainMenu, "Lion3SelectButton"));
    ASSERT_TRUE(menu.engine().invokeHandler(mainMenu, "Level5"));

    // The switch waits for the next frame: until then the menu shows its loading panel.
    EXPECT_TRUE(menu.engine().switchPending());
    EXPECT_EQ(menu.scene().buildIndex(), 0);
    EXPECT_EQ(panelAlphas(menu.scene()), (std::vector<float>{0, 0, 0, 0, 0, 0, 1, 0}));

    menu.engine().runFrame();
    EXPECT_EQ(menu.scene().buildIndex(), 5);
    EXPECT_NE(menu.scene().find("Level5Ground"), nullptr);
    // The mode is a static member, so it outlives the menu scene and the level can read it.
    EXPECT_EQ(MainMenu::selectLiontexture, 2);
}

TEST_F(MainMenuTest, OutsideLinksOpenTheirPages) {
    struct Case {
        const char* handler;
        std::string link;
    };
    // The expected links are put together from the build settings, so a build with other ids or
    // names needs no change here.
    const std::vector<Case> cases = {
        {"Rate", std::string("market://details?id=") + settings::kStoreApplicationId},
        {"More", std::string("market://search?q=pub:") + settings::kStorePublisherName},
        {"Icon1", std::string("market://details?id=") + settings::kPromotedApplicationId},
        {"Twiter", settings::kSocialPageLink},
    };
    MenuObjects m = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        ASSERT_TRUE(engine.invokeHandler(*m.menu, c.handler));
        EXPECT_EQ(world.recordedLinks()->opened().back(), c.link);
    }
    // Comparing the last link alone would miss a handler that opens two pages; the total rules
    // that out.
    EXPECT_EQ(world.recordedLinks()->opened().size(), cases.size());
}

TEST_F(MainMenuTest, FacebookChangesNothing) {
    MenuObjects m = start();
    const std::vector<float> before = panelAlphas(scene());
    const int direction = m.playButton->get<PositionTween>()->direction();
    // The handler must exist, as content names it, though it has no effect: the panels, the tween,
    // the links and the scene are compared to show that.
    ASSERT_TRUE(engine.invokeHandler(*m.menu, "Facebook"));
    EXPECT_EQ(panelAlphas(scene()), before);
    EXPECT_EQ(m.playButton->get<PositionTween>()->direction(), direction);
    EXPECT_TRUE(world.recordedLinks()->opened().empty());
    EXPECT_FALSE(engine.switchPending());
}

// Gaps in the content: each is written to the log once, and the rest of the menu still works.

TEST_F(MainMenuTest, MissingPanelIsLoggedOnceAndTheRowGoesOn) {
    // The seven presses below account for seven of these, and the start-up steps for the other
    // two. Adding a press to this test changes the number.
    expectFaults(9);  // each step that looks for the missing panel
    store.set(game::kConsentKey, 1);
    MenuObjects m = build();
    // The panels are looked up by name, so renaming one makes it missing while the object itself
    // stays in the scene. It has to happen before the first frame for the start steps to meet the
    // gap too.
    scene().findPath("LineSelectionPanel")->setName("Renamed");
    LogCapture log(engine.log());
    engine.runFrames(3);
    for (int i = 0; i < 3; ++i) {
        engine.invokeHandler(*m.menu, "Play");
        engine.invokeHandler(*m.menu, "LionSelectionbackbutton");
    }
    // Once for each controller that met it, whatever the number of frames and presses.
    EXPECT_EQ(linesWith(log, {"'LineSelectionPanel'", "MainMenu on 'Menu'"}), 1u);
    EXPECT_EQ(linesWith(log, {"'LineSelectionPanel'", "HEYZAPCALL on 'Menu'"}), 1u);
    // Nobody else mentions the panel: the two lines counted above are the whole of it.
    EXPECT_EQ(log.countContaining("LineSelectionPanel"), 2u);
    engine.invokeHandler(*m.menu, "Play");
    EXPECT_EQ(findPanel(scene(), "MainMenuPanel").alpha, 0.0f);
    EXPECT_EQ(findPanel(scene(), "LoadingPanel").alpha, 0.0f)
        << "the panels after the missing one are still set";
    EXPECT_EQ(m.playButton->get<PositionTween>()->direction(), -1);
}

TEST_F(MainMenuTest, ShortLockListsAreLoggedOnceAndTheGridGoesOn) {
    for (int slot = 1; slot <= game::kSlotCount; ++slot) game::recordWin(store, slot);
    MenuObjects m = build();
    m.menu->levels = {};
    // Entries 0 to 39 belong to slots 1 to 40, so the wins of slots 41 to 48 have no lock to open.
    for (std::size_t k = 0; k < 40; ++k) m.menu->levels.push_back(*m.locks[k]);
    m.menu->levels13 = {*m.locks13[0], *m.locks13[1]};
    LogCapture log(engine.log());
    engine.runFrames(3);

    EXPECT_EQ(log.countContaining("levels has 40 of its 48 entries"), 1u);
    EXPECT_EQ(log.countContaining("levels13 has 2 of its 4 entries"), 1u);
    EXPECT_EQ(log.countContaining("entries; the missing ones are skipped"), 2u);
    EXPECT_EQ(switchedOff(m.locks).size(), 40u);
    // Slots 12 and 24 reach entries 0 and 1; slots 36 and 48 would need entries 2 and 3, which the
    // list lacks. Slot 36 still opens its lock in the longer list, as the two are checked apart.
    EXPECT_EQ(switchedOff(m.locks13), (std::set<int>{0, 1}));
    EXPECT_EQ(panelAlphas(scene()), kConsentShown);
}

TEST_F(MainMenuTest, EmptyOrGoneLockIsLoggedAndTheNextSlotStillOpens) {
    expectFaults(2);  // the empty and the gone lock
    // Slots 5, 6 and 7 use entries 4, 5 and 6: an empty reference, one whose object is destroyed,
    // and a good one after both.
    for (int slot : {5, 6, 7}) game::recordWin(store, slot);
    MenuObjects m = build();
    RefList<SceneObject> locks;
    for (std::size_t k = 0; k < 48; ++k)
        locks.push_back(k == 4 ? Ref<SceneObject>() : Ref<SceneObject>(*m.locks[k]));
    m.menu->levels = locks;
    scene().destroy(*m.locks[5]);
    // Takes the destroyed lock out before the start steps run, so the reference to it finds
    // nothing. From here on m.locks[5] must not be followed, which is why the end of the test
    // looks at entry 6 alone and not at switchedOff(m.locks).
    scene().removeDestroyed();
    LogCapture log(engine.log());
    engine.runFrame();
    EXPECT_EQ(log.countContaining("MainMenu.levels[4] names nothing"), 1u);
    EXPECT_EQ(log.countContaining("MainMenu.levels[5] names nothing"), 1u);
    EXPECT_FALSE(m.locks[6]->activeSelf());
}

TEST_F(MainMenuTest, MissingPlayButtonStopsOnlyTheTween) {
    // One from the slide-in at the start and one from Play; the log is counted between the two and
    // holds a single line.
    expectFaults(2);  // each tween of the missing button
    store.set(game::kConsentKey, 1);
    store.set("PPOne", 1);
    MenuObjects m = build();
    m.menu->PlayButton = {};
    engine.setTimeScale(0.0f);
    LogCapture log(engine.log());
    engine.runFrame();
    EXPECT_EQ(log.countContaining("play-button tween"), 1u);
    // The time scale, the panels and the grid are all still set up, so the missing button costs
    // the start-up nothing but its tween.
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(panelAlphas(scene()), kMainMenuShown);
    EXPECT_FALSE(m.locks[0]->activeSelf());
    EXPECT_TRUE(engine.invokeHandler(*m.menu, "Play")) << "a handler goes on past the missing tween";
    EXPECT_EQ(findPanel(scene(), "LineSelectionPanel").alpha, 1.0f);
}
