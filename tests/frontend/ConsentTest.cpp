// The consent dialog and the start-up panels: what each handler stores, tells the advertising
// service and shows; what the next start shows after each answer; and the panel's accept surviving
// a game that ends right after the press.

#include <gtest/gtest.h>
#include <prowl/BuildSettings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "app/World.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/FileStore.h"
#include "tests/frontend/MenuFixture.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
using namespace prowl::test;

namespace {

// The value expected when a handler leaves the panels alone: all eight still hold the marker set
// before the press.
const std::vector<float> kPanelsUntouched(8, kUntouched);

// Records each consent call with the answer stored at the moment of the call.
class WatchingAds final : public AdService {
  public:
    // Keeps a reference, not a copy, so each recorded call reads the store as it is at that
    // moment. The store must outlive this object.
    explicit WatchingAds(const IntStore& store) : store_(store) {}
    void loadInterstitial(std::string_view, std::string_view, std::string_view) override {
        note("loadInterstitial");
    }
    void declareRegulationApplies() override { note("declareRegulationApplies"); }
    void grantConsent() override { note("grantConsent"); }
    std::vector<std::pair<std::string, int>> calls;

  private:
    void note(std::string name) { calls.emplace_back(std::move(name), store_.get(game::kConsentKey)); }
    const IntStore& store_;
};

// A memory store that keeps a journal of its writes and flushes.
class JournalStore final : public MemoryStore {
  public:
    // Writes still reach the memory store, so the game reads back what it set, while the journal
    // keeps their order relative to flushes.
    void set(std::string_view key, int value) override {
        journal.push_back(std::string(key) + "=" + std::to_string(value));
        MemoryStore::set(key, value);
    }
    void flush() override { journal.emplace_back("flush"); }
    std::vector<std::string> journal;
};

struct ConsentTest : ::testing::Test {
    // Runs once before each test, so rows looped over inside one test get no reset from here.
    void SetUp() override { game::resetGameStatics(); }

    // The class name must belong to a component on the Menu object, because the lookup's result is
    // dereferenced directly.
    Component& controller(MenuWorld& menu, std::string_view className) {
        return *menu.object("Menu").getByClassName(className);
    }
    // Goes through the engine by handler name instead of calling the method, and returns the
    // engine's result, which the tests assert to be true.
    bool press(MenuWorld& menu, std::string_view className, std::string_view handler) {
        return menu.engine().invokeHandler(controller(menu, className), handler);
    }
};

}  // namespace

TEST_F(ConsentTest, EachHandlerStoresTellsAndShowsWhatItShould) {
    struct Row {
        const char* className;
        const char* handler;
        int stored;
        // The pairs show order as well as content: the dialog's IACCEPT ends with 1 stored, yet
        // both of its calls carry 0, so the service is told before the answer is written.
        std::vector<std::pair<std::string, int>> adCalls;  // with the answer stored at the call
        bool dialogStartsOn;
        bool dialogOn;
        std::vector<float> panels;
        std::optional<std::string> link;
    };
    // Handlers that share a name differ by class. The dialog's IACCEPT tells the service and
    // closes the dialog, while the panel's IACCEPT makes no service call and shows the main menu.
    // The dialog's rejectiongdp stores 1 as well, but without granting consent.
    const std::vector<Row> rows = {
        {"gdprdialog",
         "IACCEPT",
         1,
         {{"declareRegulationApplies", 0}, {"grantConsent", 0}},
         true,
         false,
         kPanelsUntouched,
         {}},
        {"gdprdialog", "rejectiongdp", 1, {}, true, false, kPanelsUntouched, {}},
        {"gdprdialog", "SHOWDIALOGE", 0, {}, false, true, kPanelsUntouched, {}},
        {"gdprdialog",
         "privacypolicy",
         0,
         {},
         true,
         true,
         kPanelsUntouched,
         settings::kDialogPrivacyPolicyLink},
        {"HEYZAPCALL", "IACCEPT", 1, {}, true, true, kMainMenuShown, {}},
        {"HEYZAPCALL", "RejectGdpr", 0, {}, true, true, kConsentShown, {}},
        {"HEYZAPCALL", "yesfromrejectiongdp", 0, {}, true, true, kConsentShown, {}},
        {"HEYZAPCALL", "nofromrejectiongdp", 0, {}, true, true, kMainMenuShown, {}},
        {"HEYZAPCALL",
         "PRIVACYPOLICY",
         0,
         {},
         true,
         true,
         kPanelsUntouched,
         settings::kPanelPrivacyPolicyLink},
        {"HEYZAPCALL", "showinerstial", 0, {}, true, true, kPanelsUntouched, {}},
        {"HEYZAPCALL", "videoad", 0, {}, true, true, kPanelsUntouched, {}},
        {"HEYZAPCALL", "rewardedad", 0, {}, true, true, kPanelsUntouched, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.className) + "." + row.handler);
        MemoryStore store;
        MenuWorld menu(store);
        // The recorder is in place before the menu starts and its list is not cleared before the
        // press, so a row with no calls also shows that start-up made none.
        WatchingAds ads(store);
        menu.engine().provide<AdService>(ads);
        menu.startMenu();
        SceneObject& dialog = menu.object("gdprscene/Dialog");
        // Set after start-up, which may change the dialog and panels itself. SHOWDIALOGE begins
        // with the dialog off so that opening it is visible; the other rows begin with it on so
        // that closing it is.
        dialog.setActive(row.dialogStartsOn);
        setAllPanels(menu.scene(), kUntouched);

        ASSERT_TRUE(press(menu, row.className, row.handler));
        EXPECT_EQ(store.get(game::kConsentKey), row.stored);
        EXPECT_EQ(ads.calls, row.adCalls);
        EXPECT_EQ(dialog.activeSelf(), row.dialogOn);
        EXPECT_EQ(panelAlphas(menu.scene()), row.panels);
        const auto& opened = menu.world.recordedLinks()->opened();
        // No opened link becomes an empty optional, which matches the rows that expect none.
        EXPECT_EQ(opened.empty() ? std::nullopt : std::optional(opened.back()), row.link);
    }
}

TEST_F(ConsentTest, PanelAcceptStoresTheAnswerThenWritesTheStoreAtOnce) {
    JournalStore store;
    MenuWorld menu(store);
    menu.startMenu();
    // Drops whatever start-up wrote, leaving only the entries made by the press.
    store.journal.clear();
    ASSERT_TRUE(press(menu, "HEYZAPCALL", "IACCEPT"));
    // The order matters: a flush before the write would leave the new answer out of what was
    // flushed.
    EXPECT_EQ(store.journal, (std::vector<std::string>{"GDPR=1", "flush"}));
    EXPECT_EQ(panelAlphas(menu.scene()), kMainMenuShown);
}

TEST_F(ConsentTest, NextStartFollowsTheAnswer) {
    struct Row {
        std::vector<std::pair<const char*, const char*>> presses;
        std::vector<float> nextStart;
        bool dialogOnAtNextStart;
        bool consentGranted;
    };
    // A stored 1 is what skips the question next time. The panel's nofromrejectiongdp shows the
    // main menu but stores nothing, so the next start asks again. Only the dialog's IACCEPT leaves
    // consent granted with the service.
    const std::vector<Row> rows = {
        {{}, kConsentShown, true, false},
        {{{"gdprdialog", "IACCEPT"}}, kMainMenuShown, false, true},
        {{{"gdprdialog", "rejectiongdp"}}, kMainMenuShown, false, false},
        {{{"HEYZAPCALL", "IACCEPT"}}, kMainMenuShown, false, false},
        {{{"HEYZAPCALL", "nofromrejectiongdp"}}, kConsentShown, true, false},
        {{{"HEYZAPCALL", "RejectGdpr"}, {"HEYZAPCALL", "nofromrejectiongdp"}}, kConsentShown, true, false},
    };
    for (const Row& row : rows) {
        std::string trace = "after";
        for (auto [className, handler] : row.presses) trace += std::string(" ") + className + "." + handler;
        SCOPED_TRACE(trace);
        MemoryStore store;
        bool granted = false;
        {
            // The first world is destroyed at the end of this block, so the next one shares
            // nothing with it through this test but the store. The consent flag is copied out
            // before then.
            MenuWorld first(store);
            first.startMenu();
            for (auto [className, handler] : row.presses) ASSERT_TRUE(press(first, className, handler));
            first.engine().runFrame();
            granted = first.world.ads().consentGranted();
        }
        MenuWorld next(store);
        next.startMenu();
        EXPECT_EQ(panelAlphas(next.scene()), row.nextStart);
        EXPECT_EQ(next.object("gdprscene/Dialog").activeSelf(), row.dialogOnAtNextStart);
        EXPECT_EQ(granted, row.consentGranted);
        EXPECT_TRUE(next.world.ads().calls().empty()) << "later starts tell the service nothing";
    }
}

TEST_F(ConsentTest, DialogAtStartClosesOnlyForAnAnswerOfOne) {
    struct Row {
        int stored;
        bool contentHasItOn;
        bool onAfterStart;
    };
    // Start-up only ever closes the dialog here: with 0 stored, one that content has off stays
    // off. The value 2 leaves it on, so the check is for exactly 1, not for any non-zero answer.
    for (const Row& row :
         {Row{0, true, true}, Row{0, false, false}, Row{1, true, false}, Row{2, true, true}}) {
        SCOPED_TRACE("GDPR = " + std::to_string(row.stored) +
                     (row.contentHasItOn ? ", dialog on" : ", dialog off"));
        MemoryStore store;
        store.set(game::kConsentKey, row.stored);
        MenuWorld menu(store);
        // The scene is built step by step so that the dialog's state is set before the first frame
        // runs.
        Scene& scene = menu.engine().resetScene(0, "menu");
        MenuObjects m = buildMenu(scene);
        m.dialogObject->setActive(row.contentHasItOn);
        menu.engine().runFrame();
        EXPECT_EQ(m.dialogObject->activeSelf(), row.onAfterStart);
    }
}

TEST_F(ConsentTest, PanelAcceptSurvivesTheGameEndingRightAfterThePress) {
    // Created before the fork, so both processes use the same path. The child leaves through
    // _exit, which skips destructors, so the folder remains for the parent to read.
    TempFolder folder;
    const auto path = folder / "store.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The game: starts, the player accepts, and the process ends at once: no frame end, no
        // destructor, no exit handler gets to write the store.
        DevLog log;
        FileStore store(log, path);
        MenuWorld menu(store);
        menu.startMenu();
        // The child reports through its exit status, since a test failure recorded in its own
        // memory would not reach the parent.
        const bool accepted =
            menu.engine().invokeHandler(*menu.object("Menu").get<game::HEYZAPCALL>(), "IACCEPT");
        ::_exit(accepted ? 0 : 1);
    }
    int status = 0;
    // Waiting first ensures that the child has finished before the file is opened here. A crash
    // fails the WIFEXITED check, and a handler that was not run gives status 1.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    DevLog log;
    // The processes do not share memory after the fork, so a 1 read here must have come through
    // the file.
    FileStore store(log, path);
    EXPECT_EQ(store.get(game::kConsentKey), 1);
    MenuWorld next(store);
    next.startMenu();
    EXPECT_EQ(panelAlphas(next.scene()), kMainMenuShown);
}

TEST(ConsentPages, BothPrivacyPagesShipWithTheGame) {
    for (const char* link : {settings::kDialogPrivacyPolicyLink, settings::kPanelPrivacyPolicyLink}) {
        const std::string_view page = gamePageOf(link);
        if (page.empty()) continue;  // a build that points them at a web site
        EXPECT_TRUE(std::filesystem::is_regular_file(WorldOptions::defaultContentRoot() / "pages" / page))
            << link;
    }
    // Compares the text of the links, not their pointers.
    EXPECT_STRNE(settings::kDialogPrivacyPolicyLink, settings::kPanelPrivacyPolicyLink)
        << "two pages, each its own";
}
