// The state hash of a level played in this process: the same seed and inputs give the same hash
// on every frame, and a different input or seed gives another.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StateHash.h"
#include "tests/e2e/GameRun.h"

namespace prowl::test {
namespace {

// The hash after each of 3 s of frames of level 5 with `args`.
std::vector<std::uint64_t> hashesOf(std::vector<std::string> args) {
    args.insert(args.end(), {"--scene", "5", "--mode", "1"});
    GameRun run(args);
    std::vector<std::uint64_t> hashes;
    for (int frame = 0; frame < 180; ++frame) {
        run.app().frame();
        hashes.push_back(stateHash(run.world()));
    }
    return hashes;
}

TEST(StateHash, TheSameSeedAndInputsGiveTheSameHashOnEveryFrame) {
    const std::vector<std::string> args = {"--seed",    "7",       "--stick",
                                           "0.5,1@0.5", "--press", "GamePlay.PauseButton@2"};
    EXPECT_EQ(hashesOf(args), hashesOf(args));
}

TEST(StateHash, AnotherInputOrSeedGivesAnotherHash) {
    const auto base = hashesOf({"--seed", "7", "--stick", "0.5,1@0.5"});
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::size_t sameUntil;  // frames that ran before the difference could show
    };
    const Case cases[] = {
        {"a stick a little to the left", {"--seed", "7", "--stick", "0.4,1@0.5"}, 20},
        {"the stick a frame later", {"--seed", "7", "--stick", "0.5,1@0.52"}, 20},
        {"another seed", {"--seed", "8", "--stick", "0.5,1@0.5"}, 0},
    };
    for (const Case& c : cases) {
        const auto other = hashesOf(c.args);
        EXPECT_NE(other.back(), base.back()) << c.what;
        if (c.sameUntil > 0) {
            EXPECT_EQ(other[c.sameUntil - 1], base[c.sameUntil - 1])
                << c.what << ": the same before the input";
        }
    }
}

}  // namespace
}  // namespace prowl::test
