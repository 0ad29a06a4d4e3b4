// The game played through its real screens with taps where a player would tap: the first start
// from consent to a won level and back to the menu, the level's pause and end screens, and a
// lion left unfed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/frontend/MainMenu.h"
#include "game/levelplay/GamePlay.h"
#include "game/shared/ProgressKeys.h"
#include "platform/store/StoreFormat.h"
#include "tests/e2e/GameRun.h"
#include "tests/support/TempFolder.h"

namespace prowl {
namespace {

using test::GameRun;
using test::TempFolder;

// A level is won or lost within this much game time, end screen included.
constexpr double kLevelLimitSeconds = 210.0;

// The lock of MainMenu.levels entry k in the menu scene now shown.
bool lockOn(GameRun& run, std::size_t k) {
    return run.scene().findComponent<game::MainMenu>()->levels[k]->activeSelf();
}

TEST(PlayThrough, FirstStartConsentsPicksTheSecondLionWinsLevelOneAndOpensLevelTwo) {
    const TempFolder dir;
    const std::string store = (dir / "store.txt").string();
    {
        GameRun run({"--store", store, "--autopilot"});
        ASSERT_EQ(run.summary()["visiblePanels"], nlohmann::json::array({"gdprscene"}));

        ASSERT_TRUE(run.tap("gdprdialog.IACCEPT"));
        EXPECT_TRUE(run.shows("MainMenuPanel"));
        EXPECT_TRUE(run.world().ads().consentGranted());
        ASSERT_TRUE(run.tap("MainMenu.Play"));
        EXPECT_TRUE(run.shows("LineSelectionPanel"));
        // The showroom's second lion, then the button under it that chooses it.
        ASSERT_TRUE(run.tap("SmoothFollowLionCam.RightArrow"));
        ASSERT_TRUE(run.tap("MainMenu.Lion2SelectButton"));
        EXPECT_TRUE(run.shows("LevelSelectionPanelMode2"));
        EXPECT_FALSE(run.tap("MainMenu.Level2")) << "level 2 of a fresh store is locked";
        ASSERT_TRUE(run.tap("MainMenu.Level1"));
        run.run(1.0 / 60.0);
        ASSERT_EQ(run.summary()["scene"], 1);
        EXPECT_EQ(run.summary()["mode"], 1);

        ASSERT_TRUE(run.runUntil([&] { return run.ended(); }, kLevelLimitSeconds));
        ASSERT_EQ(run.outcome(), "won");
        ASSERT_TRUE(run.tap("GamePlay.MainmenuButton"));
        run.run(1.0 / 60.0);
        ASSERT_EQ(run.summary()["scene"], 0);
        EXPECT_EQ(run.summary()["timeScale"], 1.0);
        EXPECT_TRUE(run.shows("MainMenuPanel"));
        EXPECT_FALSE(lockOn(run, 12)) << "the second lion's level 2";
        EXPECT_TRUE(lockOn(run, 0)) << "the first lion's level 2";
        EXPECT_EQ(run.summary()["store"], nlohmann::json({{"GDPR", 1}, {"PPThirteen", 13}}));
    }
    // The next start of the game, on the same store: straight to the menu, level 2 still open.
    GameRun again({"--store", store});
    EXPECT_EQ(again.summary()["visiblePanels"], nlohmann::json::array({"MainMenuPanel"}));
    EXPECT_FALSE(lockOn(again, 12));
}

// A consent answer the game never writes (a store changed by hand) leaves the menu's screens as
// the scene has them: the main menu, so the player is never left without a screen.
TEST(PlayThrough, AConsentValueTheGameNeverWritesOpensOnTheMainMenu) {
    const TempFolder dir;
    const auto store = dir / "store.txt";
    std::ofstream(store, std::ios::binary) << formatStore({{"GDPR", 2}});
    GameRun run({"--store", store.string()});
    EXPECT_EQ(run.summary()["visiblePanels"], nlohmann::json::array({"MainMenuPanel"}));
    EXPECT_TRUE(run.tap("MainMenu.Play"));
}

TEST(PlayThrough, ALevelsScreensPauseResumeRestartGoOnAndLeave) {
    GameRun run({"--scene", "2", "--autopilot"});
    run.run(2.0);
    ASSERT_TRUE(run.tap("GamePlay.PauseButton"));
    EXPECT_TRUE(run.shows("PausedPanel"));
    const double pausedAt = run.summary()["gameTime"];
    run.run(1.0);
    EXPECT_EQ(run.summary()["gameTime"], pausedAt) << "game time stands still while paused";
    ASSERT_TRUE(run.tap("GamePlay.ResumeButton"));
    EXPECT_TRUE(run.shows("GamePlayPanel"));
    EXPECT_FALSE(run.shows("PausedPanel"));
    EXPECT_EQ(run.summary()["timeScale"], 1.0);

    ASSERT_TRUE(run.tap("GamePlay.PauseButton"));
    ASSERT_TRUE(run.tap("GamePlay.RestartButton"));
    run.run(1.0 / 60.0);
    EXPECT_EQ(run.summary()["scene"], 2);
    EXPECT_EQ(run.summary()["remaining"], 2);
    EXPECT_EQ(run.summary()["timeScale"], 1.0);

    ASSERT_TRUE(run.runUntil([&] { return run.ended(); }, kLevelLimitSeconds));
    ASSERT_TRUE(run.shows("LaveledSuccess"));
    ASSERT_TRUE(run.tap("GamePlay.NextButton"));
    run.run(1.0 / 60.0);
    EXPECT_EQ(run.summary()["scene"], 3);
    EXPECT_EQ(run.summary()["remaining"], 3);

    ASSERT_TRUE(run.tap("GamePlay.PauseButton"));
    ASSERT_TRUE(run.tap("GamePlay.MainmenuButton"));
    run.run(1.0 / 60.0);
    EXPECT_EQ(run.summary()["scene"], 0);
    EXPECT_EQ(run.summary()["timeScale"], 1.0);
}

TEST(PlayThrough, AnUnfedLionStarvesAndTheLevelCanBeTriedAgain) {
    GameRun run({"--scene", "3"});
    ASSERT_TRUE(run.runUntil([&] { return run.ended(); }, kLevelLimitSeconds));
    const auto summary = run.summary();
    EXPECT_EQ(summary["outcome"], "lost");
    EXPECT_LT(summary["hunger"].get<float>(), 0.0f);
    EXPECT_NEAR(summary["gameTime"].get<double>(), 203.0, 0.1) << "200 s to starve, 3 s of the end";
    EXPECT_EQ(summary["visiblePanels"], nlohmann::json::array({"LaveledFailed"}));
    EXPECT_EQ(summary["store"], nlohmann::json::object());

    ASSERT_TRUE(run.tap("GamePlay.RestartButton"));
    run.run(1.0 / 60.0);
    EXPECT_EQ(run.outcome(), "playing");
    EXPECT_TRUE(run.shows("GamePlayPanel"));
    EXPECT_NEAR(run.summary()["hunger"].get<double>(), 10.0, 0.01) << "a full bar again";
}

}  // namespace
}  // namespace prowl
