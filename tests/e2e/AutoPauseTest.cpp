// The game losing the player's focus (a call, a locked screen, another window) pauses a level in
// play and nothing else; getting the focus back leaves the pause to the player. Driven by the
// scripted --focus-loss / --focus-gain inputs on the real content.

#include <gtest/gtest.h>

#include <functional>

#include "game/levelplay/GamePlay.h"
#include "tests/e2e/GameRun.h"

namespace prowl {
namespace {

using test::GameRun;

struct FocusCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void()> afterStart;  // how the level stands before the script runs
    double seconds;
    std::vector<std::string> panels;  // the panels shown at the end
    double timeScale;
};

TEST(AutoPause, LosingTheFocusPausesALevelInPlayOnly) {
    // Starved at 6 s, after the hint has gone; the failed screen from 9 s.
    const auto starving = [] { game::GamePlay::palyerhealth = 0.3f; };
    const FocusCase cases[] = {
        {"a level in play pauses; the focus coming back does not resume it",
         {"--scene", "1", "--focus-loss@5", "--focus-gain@5.5"},
         nullptr,
         7.0,
         {"PausedPanel"},
         0.0},
        {"a paused level stays paused (the loss is no Escape)",
         {"--scene", "1", "--press", "GamePlay.PauseButton@5", "--focus-loss@6"},
         nullptr,
         7.0,
         {"PausedPanel"},
         0.0},
        {"the failed screen stays as it is",
         {"--scene", "1", "--focus-loss@10"},
         starving,
         11.0,
         {"LaveledFailed"},
         0.0},
        {"the menu has nothing to pause",
         {"--scene", "0", "--focus-loss@1"},
         nullptr,
         2.0,
         {"gdprscene"},
         1.0},
    };
    // Past 4 s, so the hint banner of the level's start is gone.
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run(c.args);
        if (c.afterStart) c.afterStart();
        run.run(c.seconds);
        const auto summary = run.summary();
        EXPECT_EQ(summary["visiblePanels"], nlohmann::json(c.panels));
        EXPECT_EQ(summary["timeScale"], c.timeScale);
    }
}

TEST(AutoPause, TheLevelPausesOnTheFrameTheFocusGoesAndResumesByHand) {
    GameRun run({"--scene", "2", "--focus-loss@1"});
    run.run(2.0);
    EXPECT_NEAR(run.summary()["gameTime"].get<double>(), 1.0, 1.0 / 60.0 + 1e-6)
        << "the level stopped at 1 s";
    ASSERT_TRUE(run.tap("GamePlay.ResumeButton"));
    EXPECT_EQ(run.summary()["timeScale"], 1.0);
    EXPECT_TRUE(run.shows("GamePlayPanel"));
}

}  // namespace
}  // namespace prowl
