// The prowl executable run headless, as a player's machine or CI would run it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/ProwlProcess.h"
#include "tests/support/TempFolder.h"

using prowl::test::ProwlRun;
using prowl::test::runProwl;
using prowl::test::TempFolder;

namespace {

// Starts the real executable as a separate process and judges it by exit code, output and the
// files it leaves. Tests that need files of their own write them into a temporary folder first and
// pass the paths as arguments. The helper here gives the path of a file in the fixtures folder.
std::string fixture(const std::string& name) {
    return std::string(PROWL_TEST_FIXTURES) + "/" + name;
}

}  // namespace

TEST(HeadlessRun, PrintsTheSummaryOfASceneFile) {
    const ProwlRun run =
        runProwl("--headless --scene-file " + fixture("small.json") + " --frames 600 --summary");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto summary = prowl::test::summaryIn(run.out);
    EXPECT_EQ(summary["frames"], 600);
    // 600 frames of a sixtieth of a second.
    EXPECT_NEAR(summary["gameTime"].get<double>(), 10.0, 1e-3);
    EXPECT_EQ(summary["timeScale"], 1.0);
    EXPECT_TRUE(summary.contains("logLines"));
    // A scene loaded from a file has no number, which the summary shows as -1.
    EXPECT_EQ(summary["scene"], -1);
    EXPECT_EQ(summary["visiblePanels"], nlohmann::json::array({"GamePlayPanel"}));
}

TEST(HeadlessRun, AGarbageStoreIsSetAsideAndTheRunGoesOn) {
    const TempFolder dir;
    const auto store = dir / "store.txt";
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the game starts. The files below rely on the same.
    std::ofstream(store, std::ios::binary) << "\x01\x02 not a store \xff";
    const ProwlRun run = runProwl("--headless --scene-file " + fixture("small.json") +
                                  " --frames 5 --summary --store " + store.string() + " --log -");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The bad store is kept under a new name, and the error output must tell the player so.
    EXPECT_TRUE(std::filesystem::exists(dir / "store.txt.damaged-1"));
    EXPECT_NE(run.err.find("damaged-1"), std::string::npos) << run.err;
}

// A save file the game cannot keep is told to the player whether or not a log is asked for (and once
// with --log -), and the game plays on with its values in memory: a folder where the file would be,
// and a folder that cannot be made (a read-only or full home folder fails the same way).
TEST(HeadlessRun, ASaveFileThatCannotBeWrittenIsToldAndTheGameGoesOn) {
    struct Case {
        const char* name;
        const char* store;  // under the test's folder
        const char* told;
    };
    const Case cases[] = {
        {"a folder", "store.txt", "is a folder"},
        {"under a file", "file/store.txt", "cannot write"},
    };
    for (const Case& c : cases) {
        for (const char* log : {"", " --log -"}) {
            SCOPED_TRACE(std::string(c.name) + log);
            const TempFolder dir;
            std::filesystem::create_directory(dir / "store.txt");
            std::ofstream(dir / "file") << "not a folder";
            const auto store = (dir / c.store).string();
            // The consent answer is the first value written.
            const ProwlRun run = runProwl(
                "--headless --scene 0 --tap AcceptButton@0.5 --seconds 1 --summary --store " + store + log);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            // One line names the save file, with what is wrong with it.
            std::istringstream lines(run.err);
            int naming = 0;
            for (std::string line; std::getline(lines, line);) {
                if (line.find(store) == std::string::npos) continue;
                ++naming;
                EXPECT_NE(line.find(c.told), std::string::npos) << line;
                EXPECT_TRUE(line.starts_with(*log ? "store: " : "prowl: store: ")) << line;
            }
            EXPECT_EQ(naming, 1) << run.err;
            const auto summary = prowl::test::summaryIn(run.out);
            EXPECT_EQ(summary["visiblePanels"], nlohmann::json::array({"MainMenuPanel"}));
            EXPECT_EQ(summary["store"]["GDPR"], 1) << "kept in memory";
            EXPECT_TRUE(std::filesystem::is_directory(dir / "store.txt")) << "the folder is left as it was";
        }
    }
}

TEST(HeadlessRun, BadArgumentsAndBrokenContentExitWithAMessage) {
    const TempFolder dir;
    std::ofstream(dir / "broken.json")
        << R"({"objects": [{"name": "A", "components": [{"class": "Nothing"}]}]})";
    // Content that names what is no file of it, and a prefab that holds itself.
    ::mkfifo((dir / "fifo.json").c_str(), 0600);
    // Reading /dev/zero would never come to an end, and opening a fifo for reading waits for a
    // writer. Both must be refused for what they are, or the run would hang instead of failing.
    std::ofstream(dir / "build.json") << R"({"scenes": ["/dev/zero"]})";
    std::filesystem::create_directories(dir / "prefabs/props");
    std::ofstream(dir / "prefabs/props/bush.json")
        << R"({"name": "Bush", "children": [{"prefab": "props/bush"}]})";
    // Harmless by itself: the loop is in the bush, which lists itself as its child and is found
    // through the --content folder.
    std::ofstream(dir / "garden.json") << R"({"objects": [{"prefab": "props/bush"}]})";
    struct Case {
        std::string args;
        int exitCode;
        std::string message;
    };
    // Exit code 2 stands for arguments that make no sense, 3 for content that cannot be loaded. A
    // new case should expect the code of its group.
    const Case cases[] = {
        {"--headless --frames lots", 2, "--frames takes a whole number"},
        {"--headless --scene-file " + (dir / "broken.json").string(), 3, "unknown class 'Nothing'"},
        {"--headless --scene-file " + (dir / "absent.json").string(), 3, "cannot open the file"},
        {"--headless --content " + (dir / "nothing").string() + " --scene 0", 3,
         "build.json: cannot open the file"},
        {"--headless --scene-file /dev/zero", 3, "/dev/zero: not a regular file"},
        {"--headless --scene-file " + (dir / "fifo.json").string(), 3, "fifo.json: not a regular file"},
        {"--headless --content " + dir.path().string() + " --scene 0", 3, "/dev/zero: not a regular file"},
        {"--headless --content " + dir.path().string() + " --scene-file " + (dir / "garden.json").string(), 3,
         "prefab cycle: props/bush -> props/bush"},
        {"--headless --scene 13", 2, "--scene takes a scene number"},
        {"--headless --screenshot x.jpg", 2, "--screenshot writes PNG files only"},
        {"--headless --press Nobody.PauseButton@1", 2, "no scene has a class named Nobody"},
        {"--headless --press GamePlay.Pause@1", 2, "GamePlay has no handler of that name"},
    };
    for (const auto& c : cases) {
        const ProwlRun run = runProwl(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The C++ runtime prints this word when an exception goes uncaught, so its absence shows
        // that the error was reported by the program itself.
        EXPECT_EQ(run.err.find("terminate"), std::string::npos) << run.err;
    }
}

// A relative --scene-file is the player's path from where they run the game.
TEST(HeadlessRun, ASceneFileIsFoundFromTheCurrentFolder) {
    const TempFolder dir;
    std::filesystem::copy_file(fixture("small.json"), dir / "mine.json");
    // The bare file name resolves only because the process runs in the temporary folder that holds
    // the copy.
    const ProwlRun run =
        runProwl("--headless --scene-file mine.json --frames 5 --summary", {.folder = dir.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}
