// A lion that never moves wins nothing: on every level, with nobody at the stick, no prey walks
// into it before the hunger bar runs out, and the level ends lost with every prey still to catch.

#include <gtest/gtest.h>

#include <string>

#include "game/shared/ProgressKeys.h"
#include "tests/e2e/GameRun.h"

namespace prowl {
namespace {

// A full bar lasts 200 s unfed; the failed screen shows 3 s after it runs out.
constexpr double kStarvedBySeconds = 210.0;

class StillLion : public ::testing::TestWithParam<int> {};

TEST_P(StillLion, StarvesWithEveryPreyStillToCatch) {
    const int level = GetParam();
    test::GameRun run({"--scene", std::to_string(level), "--seed", std::to_string(level)});
    const int toCatch = run.summary()["remaining"].get<int>();
    ASSERT_TRUE(run.runUntil([&] { return run.ended(); }, kStarvedBySeconds)) << run.summary().dump();
    const auto summary = run.summary();
    EXPECT_EQ(summary["outcome"], "lost") << summary.dump();
    EXPECT_EQ(summary["remaining"].get<int>(), toCatch) << "no prey walked into the lion";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StillLion, ::testing::Range(1, game::kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

}  // namespace
}  // namespace prowl
