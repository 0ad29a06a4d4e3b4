// The prowl executable's state hash, --record and --replay: two processes with the same seed and
// inputs print the same hashes, a recorded run replays to the same end state (headless, and in a
// window on a display of the test's own), and a replay of another build or a damaged one is
// refused with a message.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ReplayHashes.h"
#include "app/ReplayRecorder.h"
#include "app/TapTargets.h"
#include "tests/e2e/GameRun.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/ProwlProcess.h"
#include "tests/support/TempFolder.h"

namespace prowl::test {
namespace {

std::vector<std::string> hashLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("hash ")) lines.push_back(line);
    return lines;
}

const std::string kPlay =
    "--headless --scene 5 --mode 2 --seed 99 --stick 0.5,1@0.5 --press GamePlay.PauseButton@2 --press "
    "GamePlay.ResumeButton@2.5 --seconds 4";

TEST(Replay, TwoProcessesWithTheSameSeedAndInputsPrintTheSameHashes) {
    const ProwlRun a = runProwl(kPlay + " --hash-every 60 --summary");
    const ProwlRun b = runProwl(kPlay + " --hash-every 60 --summary");
    const ProwlRun other = runProwl(
        "--headless --scene 5 --mode 2 --seed 99 --stick 0.5,1@0.5 --stick -1,1@1.5 --seconds 4 --hash-every "
        "60");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    const auto hashes = hashLines(a.out);
    ASSERT_EQ(hashes.size(), 4u) << a.out;
    EXPECT_TRUE(std::regex_match(hashes[0], std::regex("hash 60 [0-9a-f]{16}"))) << hashes[0];
    EXPECT_EQ(hashes, hashLines(b.out));
    EXPECT_EQ(summaryIn(a.out)["hash"], hashes.back().substr(hashes.back().rfind(' ') + 1))
        << "the summary has the last";
    const auto others = hashLines(other.out);
    ASSERT_EQ(others.size(), 4u);
    EXPECT_EQ(others[0], hashes[0]) << "the same until the stick goes another way";
    EXPECT_NE(others[1], hashes[1]);
}

TEST(Replay, ARecordedRunReplaysToTheSameEndState) {
    const TempFolder folder;
    const auto file = folder / "round-trip.replay";
    const ProwlRun recorded =
        runProwl(kPlay + " --press GamePlay.PauseButton@3.5 --focus-loss@3.6 --record " + file.string() +
                 " --summary");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string text = readBytes(file);
    EXPECT_LT(text.size(), 1024u) << text;
    EXPECT_NE(text.find("\n30 stick 0.5 1\n"), std::string::npos) << text;

    const ProwlRun replayed = runProwl("--headless --replay " + file.string() + " --summary --hash-every 60");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const auto before = summaryIn(recorded.out);
    const auto after = summaryIn(replayed.out);
    EXPECT_EQ(after["hash"], before["hash"]);
    EXPECT_EQ(after["frames"], before["frames"]);
    EXPECT_EQ(after["lion"], before["lion"]);
    EXPECT_EQ(hashLines(replayed.out).size(), 4u);
}

// The autopilots' hands are input events like a player's: their runs replay without them.
TEST(Replay, AnAutopilotsRunReplaysToTheSameEndState) {
    const TempFolder folder;
    for (const std::string pilot : {"--autopilot", "--autopilot human"}) {
        SCOPED_TRACE(pilot);
        const auto file = folder / "autopilot.replay";
        const ProwlRun recorded = runProwl("--headless --scene 3 --seed 3 --seconds 12 " + pilot +
                                           " --record " + file.string() + " --summary");
        ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
        const std::string text = readBytes(file);
        EXPECT_NE(text.find(" tap Level/UICamera/GamePlayPanel/JumpButton\n"), std::string::npos)
            << "it jumped";

        const ProwlRun replayed = runProwl("--headless --replay " + file.string() + " --summary");
        ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
        const auto before = summaryIn(recorded.out);
        EXPECT_LT(before["remaining"], 3) << "it caught a prey";
        EXPECT_EQ(summaryIn(replayed.out)["hash"], before["hash"]);
        EXPECT_EQ(summaryIn(replayed.out)["caught"], before["caught"]);
    }
}

// The window host takes the same inputs as headless through the same path: a run recorded in a
// window (scripted, with taps laid out on the window's screen) replays headless to the same hash
// each second, and a headless recording plays in a window, at the game's own speed, to the same end.
TEST(Replay, AWindowsRecordingReplaysHeadlessAndAHeadlessOneInAWindow) {
    const VirtualDisplay display;
    const TempFolder folder;
    ASSERT_EQ(display.error(), "");
    const std::string play =
        "--scene 5 --mode 2 --seed 99 --stick 0.5,1@0.5 --tap PauseButton@1.5 --tap ResumeButton@2 "
        "--stick -1,1@2.2 --seconds 3";
    // A phone's shape, so the window's screen is not the 1280 x 720 of a headless run.
    const std::string window = "--size 844x390 --memory-store --hash-every 60 --summary";
    const std::string headless = "--headless --hash-every 60 --summary";

    struct Trip {
        const char* what;
        std::string record, replay;
    };
    // A window over the display's pointer gets the pointer and the focus (no window manager gives
    // them out): input of the player's, which a replay must keep out of the game, or the focus
    // lost would pause the level it plays.
    const std::string underThePointer = "--size 1280x720 --memory-store --hash-every 60 --summary";
    const Trip trips[] = {
        {"window, then headless", window + " " + play, headless},
        {"headless, then window", headless + " " + play, window},
        {"headless, then a window the pointer is over", headless + " " + play, underThePointer},
    };
    for (const Trip& trip : trips) {
        SCOPED_TRACE(trip.what);
        const auto file = folder / "window.replay";
        const ProwlRun recorded = runProwl(trip.record + " --record " + file.string());
        ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
        if (trip.record.starts_with(window)) {
            EXPECT_TRUE(
                std::regex_search(readBytes(file), std::regex("\n0 screen 1558\\.\\d+ 720 0 0 0 0\n")))
                << "the window's screen, laid out on its short side: " << readBytes(file);
        }
        EXPECT_NEAR(summaryIn(recorded.out)["gameTime"].get<double>(), 2.5, 0.05)
            << "paused from 1.5 s to 2 s by the taps";
        const auto start = std::chrono::steady_clock::now();
        const ProwlRun replayed = runProwl(trip.replay + " --replay " + file.string());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
        EXPECT_EQ(hashLines(replayed.out), hashLines(recorded.out));
        EXPECT_EQ(hashLines(replayed.out).size(), 3u);
        EXPECT_EQ(summaryIn(replayed.out)["hash"], summaryIn(recorded.out)["hash"]);
        if (trip.replay != headless) {
            EXPECT_GE(took.count(), 2.9) << "3 s of game at the game's own speed";
        }
    }
}

// The browser build's hash hook runs a replay in its own process; it must print what the
// command line prints, hash for hash, and the parts of --hash-dump, so that comparing the page's
// lines with the native game's compares the two builds and nothing else.
TEST(Replay, TheInProcessHashHookPrintsWhatTheCommandLinePrints) {
    const TempFolder folder;
    const auto file = folder / "hook.replay";
    ASSERT_EQ(runProwl(kPlay + " --record " + file.string()).exitCode, 0);
    const std::string text = readBytes(file);
    const ProwlRun cli = runProwl("--headless --replay " + file.string() + " --hash-every 1 --hash-dump 150");
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    const auto build = text.find("build ") + 6;
    const std::string lines = replayHashes(
        {.replay = text, .buildId = std::string_view(text).substr(build, 16), .every = 1, .dump = 150});
    EXPECT_EQ(lines, cli.out);
    EXPECT_EQ(hashLines(lines).size(), 240u);
    EXPECT_NE(lines.find("hash-part 150 clock "), std::string::npos) << lines.substr(0, 400);
    EXPECT_NE(lines.find("hash-part 150 object 0 "), std::string::npos);
}

// The pause screen's SAVE REPLAY on a desktop: the replay of the game so far, the tap included,
// goes into replays/ beside the save file and plays back to the state of the frame it was saved
// in, and another game's save of the same frame goes beside it. A run whose store is kept in
// memory has nowhere to save it and says so.
TEST(Replay, SaveReplayWritesTheGameSoFarBesideTheSaveFile) {
    const TempFolder folder;
    const std::string play =
        "--headless --scene 5 --mode 2 --seed 99 --stick 0.5,1@0.5 --press GamePlay.PauseButton@2 --tap "
        "SaveReplayButton@3 --seconds 4";
    const ProwlRun saved = runProwl(play + " --store " + (folder / "store.txt").string() + " --hash-every 1");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const auto file = folder / "replays" / "scene-05-frame-181.replay";
    ASSERT_TRUE(std::filesystem::exists(file)) << "the tap at 3 s is in frame 181";
    const std::string text = readBytes(file);
    EXPECT_NE(text.find("\n180 tap SaveReplayButton\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\nend 181\n")) << text;

    const ProwlRun replayed = runProwl("--headless --replay " + file.string() + " --summary");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const auto lines = hashLines(saved.out);
    ASSERT_GE(lines.size(), 181u);
    EXPECT_EQ("hash 181 " + summaryIn(replayed.out)["hash"].get<std::string>(), lines[180]);

    // Another game saved at the same frame of the same scene keeps the first one's replay.
    const ProwlRun another = runProwl(play + " --seed 98 --store " + (folder / "store.txt").string());
    ASSERT_EQ(another.exitCode, 0) << another.err;
    EXPECT_EQ(readBytes(file), text) << "the first replay is as it was saved";
    const std::string second = readBytes(folder / "replays" / "scene-05-frame-181-2.replay");
    EXPECT_NE(second.find("\nseed 98\n"), std::string::npos) << second;

    const ProwlRun inMemory = runProwl(play + " --log -");
    ASSERT_EQ(inMemory.exitCode, 0) << inMemory.err;
    EXPECT_NE(inMemory.err.find("replay: this run keeps no replay to save"), std::string::npos)
        << inMemory.err;
}

// A save that fails on a desktop (here the replays folder cannot be made: a file stands in its
// place) tells the developer what failed, not that the run has nowhere to save.
TEST(Replay, ASaveThatFailsLogsWhatFailed) {
    const TempFolder folder;
    writeBytes(folder / "replays", "a file where the folder goes");
    const ProwlRun run = runProwl(
        "--headless --scene 5 --press GamePlay.PauseButton@1 --tap SaveReplayButton@2 --seconds 3 --log - "
        "--store " +
        (folder / "store.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("replay: could not save the replay: creating the folder " +
                           (folder / "replays").string() + ": "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("keeps no replay"), std::string::npos) << run.err;
    EXPECT_EQ(readBytes(folder / "replays"), "a file where the folder goes");
}

// A page's menu has no quit button, and whether it shows is a part of the game's state. A game
// recorded on the page that starts in the menu replays on the desktop to the page's hashes, frame
// for frame: with no quit button there either, so a tap where the desktop has one leaves the game
// running as it did on the page.
TEST(Replay, APagesGameFromTheMenuReplaysNativelyToTheSameHashes) {
    const TempFolder folder;
    GameRun desktop({"--scene", "0", "--seed", "5"});
    ASSERT_TRUE(desktop.tap("gdprdialog.IACCEPT"));
    Vec2 quitButton{};
    for (const auto& target : tapTargets(desktop.scene(), UiScreen{}, 1.0f))
        for (const auto& handler : target["handlers"])
            if (handler == "MainMenu.Quit") quitButton = {target["x"], target["y"]};
    ASSERT_NE(quitButton, Vec2{}) << "the desktop's menu has a quit button";

    Options page =
        std::get<Options>(parseOptions({"--headless", "--scene", "0", "--seed", "5", "--hash-every", "1"}));
    page.canQuit = false;
    page.startStore = {{"GDPR", 1}};
    game::resetGameStatics();
    App app(page);
    const std::string version = runProwl("--version").out;
    const std::string buildId = version.substr(version.find("(build ") + 7, 16);
    ReplayRecorder recorder(buildId, app.recordingStart());
    app.recordTo(recorder);
    std::vector<std::string> hashes;
    app.sendHashesTo([&](std::string_view line) { hashes.emplace_back(line); });
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    for (int frame = 1; frame <= 120; ++frame) {
        if (frame == 60) {
            app.event({.kind = InputEvent::Kind::PointerDown, .at = quitButton});
            app.event({.kind = InputEvent::Kind::PointerUp, .at = quitButton});
        }
        app.frame();
    }
    ASSERT_FALSE(app.engine().quitRequested()) << "a page's game has nothing to quit";

    const auto file = folder / "page.replay";
    writeBytes(file, recorder.replay(app.framesRun()));
    const ProwlRun native = runProwl("--headless --replay " + file.string() + " --hash-every 1");
    ASSERT_EQ(native.exitCode, 0) << native.err;
    EXPECT_EQ(hashLines(native.out), hashes);
}

TEST(Replay, AnotherBuildsOrADamagedReplayIsRefused) {
    const TempFolder folder;
    const auto good = folder / "good.replay";
    ASSERT_EQ(runProwl(kPlay + " --record " + good.string()).exitCode, 0);
    const std::string text = readBytes(good);
    const auto build = text.find("build ") + 6;
    std::string otherBuild = text;
    otherBuild.replace(build, 16, "0123456789abcdef");

    struct Case {
        const char* what;
        std::string contents;
        const char* message;
    };
    const Case cases[] = {
        {"another build", otherBuild, "was made by build 0123456789abcdef"},
        {"cut short", text.substr(0, text.rfind("end ")), "cut short"},
        {"not a replay", "{\"hello\": 1}\n", "no prowl replay"},
        {"a later format", "prowl-replay 9\n", "format 9"},
        {"an unknown event", text.substr(0, text.rfind("end ")) + "40 warp 1 2\nend 240\n",
         "not an input event"},
        {"a stick out of range", text.substr(0, text.rfind("end ")) + "40 stick 5 0\nend 240\n",
         "not an input event"},
        {"a screen half hidden",
         text.substr(0, text.rfind("end ")) + "40 screen 1280 720 0.5 0 0 0\nend 240\n",
         "not an input event"},
        {"events back in time",
         text.substr(0, text.rfind("end ")) + "200 press GamePlay.PauseButton\n10 focus-lost\nend 240\n",
         "back in time"},
        {"a quit button neither there nor not", text.substr(0, text.rfind("end ")) + "can-quit 2\nend 240\n",
         "not an input event"},
        {"a year of frames", text.substr(0, text.rfind("end ")) + "end 99999999999\n", "frames run"},
        {"binary garbage", std::string("prowl-replay 1\nbuild \0\xff\x01", 24), "build id"},
        {"an empty file", "", "no prowl replay"},
    };
    const auto bad = folder / "bad.replay";
    for (const Case& c : cases) {
        writeBytes(bad, c.contents);
        const ProwlRun run = runProwl("--replay " + bad.string() + " --summary");
        EXPECT_EQ(run.exitCode, 2) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.what << ": nothing ran";
    }
    EXPECT_NE(runProwl("--replay " + (good.string() + ".missing")).err.find("cannot read the replay"),
              std::string::npos);
}

}  // namespace
}  // namespace prowl::test
