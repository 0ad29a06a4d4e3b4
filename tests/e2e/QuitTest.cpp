// Leaving the game on a desktop: the menu's quit button, and SIGINT / SIGTERM sent to a real
// prowl process, each end the run cleanly: the store is on disk, the summary printed, and the exit
// code says which way it ended.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/World.h"
#include "game/GameClasses.h"
#include "game/frontend/MainMenu.h"
#include "platform/store/MemoryStore.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A prowl process with its standard output in a file.
class Prowl {
  public:
    Prowl(const std::vector<std::string>& args, const fs::path& output) {
        pid_ = fork();
        if (pid_ != 0) return;
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv = {const_cast<char*>(PROWL_EXE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(PROWL_EXE, argv.data());
        _exit(127);
    }
    void signal(int number) const { kill(pid_, number); }
    // The exit code, or -1 when it did not exit by itself (killed by a signal).
    int wait() const {
        int status = 0;
        waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
};

struct QuitTest : ::testing::Test {
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    nlohmann::json summary() { return nlohmann::json::parse(readFile(folder / "out.json"), nullptr, false); }

    fs::path folder = fs::temp_directory_path() / ("prowl-quit-" + std::to_string(getpid()));
    fs::path store = folder / "store.txt";
};

TEST_F(QuitTest, TheMenusQuitButtonEndsTheRunWithExitCodeZero) {
    const Prowl prowl({"--headless", "--summary", "--store", store.string(), "--seconds", "100000", "--press",
                       "HEYZAPCALL.IACCEPT@0.5", "--press", "MainMenu.Quit@1"},
                      folder / "out.json");
    EXPECT_EQ(prowl.wait(), 0);
    const auto s = summary();
    ASSERT_TRUE(s.is_object()) << readFile(folder / "out.json");
    EXPECT_NEAR(s["frames"].get<double>(), 61, 1) << "the run ended on the frame of the tap";
    EXPECT_NE(readFile(store).find("GDPR=1"), std::string::npos);
}

TEST_F(QuitTest, SigintAndSigtermEndTheRunCleanlyWithTheStoreWritten) {
    const struct {
        int signal;
        int exitCode;
    } cases[] = {{SIGTERM, 143}, {SIGINT, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        fs::remove(store);
        // The autopilot wins level 1 in a few seconds of game time; then the run would go on for good.
        const Prowl prowl({"--headless", "--summary", "--store", store.string(), "--scene", "1",
                           "--autopilot", "--seconds", "1000000"},
                          folder / "out.json");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (readFile(store).find("PPOne=1") == std::string::npos &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        prowl.signal(c.signal);
        EXPECT_EQ(prowl.wait(), c.exitCode) << "it exits by itself, with 128 + the signal";
        const auto s = summary();
        ASSERT_TRUE(s.is_object()) << "the summary is printed on the way out";
        EXPECT_EQ(s["store"]["PPOne"], 1);
        EXPECT_NE(readFile(store).find("PPOne=1"), std::string::npos);
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << "no half-written file left";
    }
}

TEST(Quit, APageHasNoQuitButton) {
    for (const bool canQuit : {true, false}) {
        SCOPED_TRACE(canQuit ? "a desktop" : "a browser's page");
        prowl::game::resetGameStatics();
        prowl::MemoryStore store;
        prowl::World world(store);
        prowl::Engine& engine = world.engine();
        engine.setCanQuit(canQuit);
        ASSERT_TRUE(engine.loadSceneNow(0)) << engine.loadError();
        engine.runFrame();
        auto* menu = engine.scene().findComponent<prowl::game::MainMenu>();
        EXPECT_EQ(menu->QuitButton->activeSelf(), canQuit);
        EXPECT_TRUE(engine.invokeHandler(*menu, "Quit"));
        EXPECT_EQ(engine.quitRequested(), canQuit);
    }
}

}  // namespace
