// The save file under a game killed at random moments (SIGKILL: no destructor, no flush): after
// every kill it reads as the last frame the writer finished or the one it was writing, with every
// key the game keeps, never a mix of two frames, never empty, never set aside as damaged.
//
// The suite runs a short form; scripts/killtest sets PROWL_STORE_KILLS=500.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "game/shared/ProgressKeys.h"
#include "platform/store/FileStore.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
namespace fs = std::filesystem;

namespace {

constexpr int kShortFormKills = 60;
constexpr int kMaxFramesPerRun = 100000;       // the writer's own way out should nobody kill it
constexpr int kMaxMicrosecondsToKill = 15000;  // a few dozen frames: the kill lands anywhere in a write

int killCount() {
    const char* text = std::getenv("PROWL_STORE_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : kShortFormKills;
}

// Every key the game stores: the 48 progress slots and the consent answer.
std::vector<std::string_view> gameKeys() {
    std::vector<std::string_view> keys(game::kProgressKeys.begin() + 1, game::kProgressKeys.end());
    keys.push_back(game::kConsentKey);
    return keys;
}

}  // namespace

TEST(StoreKill, EveryKillLeavesTheLastFinishedFrameOrTheNextOne) {
    test::TempFolder folder;
    const fs::path path = folder / "store.txt";
    const std::vector<std::string_view> keys = gameKeys();
    std::mt19937 random(0x5eed);
    std::uniform_int_distribution<int> killAfter(0, kMaxMicrosecondsToKill);
    int previous = 0;
    const int kills = killCount();
    for (int run = 0; run < kills; ++run) {
        SCOPED_TRACE("kill " + std::to_string(run + 1) + " of " + std::to_string(kills));
        const test::KilledWriter killed = test::killWriterAfter(
            [&](int acks) { test::writeFramesUntilKilled(path, keys, kMaxFramesPerRun, acks); },
            killAfter(random));
        ASSERT_TRUE(killed.finishedOne) << "the writer ended before finishing its first frame";
        const int finished = killed.lastFinished;

        DevLog log;
        LogCapture captured(log);
        FileStore store(log, path);
        ASSERT_TRUE(captured.lines().empty()) << captured.lines().front();
        const auto entries = store.entries();
        ASSERT_EQ(entries.size(), keys.size());
        const int frame = entries.front().second;
        for (const auto& [key, value] : entries) ASSERT_EQ(value, frame) << key << " holds another frame";
        ASSERT_TRUE(frame == finished || frame == finished + 1)
            << "the file holds frame " << frame << " but the writer had finished frame " << finished;
        ASSERT_GT(frame, previous);
        previous = frame;
    }
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
}
