// The autopilot plays every level with every lion on the real content and wins before the lion
// starves: each run ends on its level's end screen with that lion's progress slot recorded.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "game/shared/ProgressKeys.h"
#include "tests/e2e/GameRun.h"

namespace prowl {
namespace {

// Every catch fills the hunger bar again, so a run ends in a win or a starved lion long before this.
constexpr double kRunLimitSeconds = 400.0;

class AutopilotRun : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(AutopilotRun, WinsBeforeTheLionStarvesAndRecordsTheSlot) {
    const auto [level, mode] = GetParam();
    test::GameRun run({"--scene", std::to_string(level), "--mode", std::to_string(mode), "--autopilot"});
    ASSERT_TRUE(run.runUntil([&] { return run.ended(); }, kRunLimitSeconds)) << run.summary().dump();

    const auto summary = run.summary();
    EXPECT_EQ(summary["outcome"], "won") << summary.dump();
    EXPECT_GT(summary["hunger"].get<float>(), 0.0f);
    EXPECT_EQ(summary["remaining"].get<int>(), 0);
    EXPECT_EQ(summary["visiblePanels"],
              nlohmann::json::array({level < game::kLevelCount ? "LaveledSuccess" : "FinalPanel"}));
    const int slot = game::progressSlot(mode, level);
    EXPECT_EQ(summary["store"], nlohmann::json({{std::string(game::progressKey(slot)), slot}}));
}

std::string runName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return "Level" + std::to_string(std::get<0>(info.param)) + "Lion" +
           std::to_string(std::get<1>(info.param) + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelEveryLion, AutopilotRun,
                         ::testing::Combine(::testing::Range(1, game::kLevelCount + 1),
                                            ::testing::Range(0, game::kModeCount)),
                         runName);

}  // namespace
}  // namespace prowl
