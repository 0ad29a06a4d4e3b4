// A game killed at any moment (SIGKILL: no destructor, no flush) leaves a file that reads as one
// whole snapshot: every key from the same frame, never a mix of two frames, never empty once
// written, never damaged.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "platform/store/FileStore.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 300;
constexpr int kRuns = 50;
constexpr int kMaxFramesPerRun = 20000;  // the child's own way out should the parent never kill it

// The keys the child sets to the frame's number on every frame: PP000 to PP299.
std::vector<std::string> keyNames() {
    std::vector<std::string> names;
    for (int k = 0; k < kKeys; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "PP%03d", k);
        names.emplace_back(name);
    }
    return names;
}

}  // namespace

TEST(FileStoreCrash, KilledWriterLeavesAWholeSnapshot) {
    test::TempFolder folder;
    const fs::path path = folder / "store.txt";
    std::mt19937 random(0x5eed);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 20000);
    const std::vector<std::string> keys = keyNames();
    int lastFrame = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const test::KilledWriter killed = test::killWriterAfter(
            [&](int acks) { test::writeFramesUntilKilled(path, keys, kMaxFramesPerRun, acks); },
            killAfterMicroseconds(random));
        ASSERT_TRUE(killed.finishedOne) << "the child ended before its first write";

        DevLog log;
        LogCapture captured(log);
        FileStore store(log, path);
        EXPECT_TRUE(captured.lines().empty()) << captured.lines().front();
        const auto entries = store.entries();
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(kKeys));
        const int frame = entries.front().second;
        for (const auto& [key, value] : entries) ASSERT_EQ(value, frame) << key << " is from another frame";
        EXPECT_GT(frame, lastFrame) << "the run's first frame was written before the kill";
        lastFrame = frame;
    }
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
}
