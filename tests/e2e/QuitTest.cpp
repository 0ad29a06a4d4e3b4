// Leaving the game on a desktop: the menu's quit button, SIGINT / SIGTERM sent to a real prowl
// process, and Ctrl+Q in a real window, each end the run cleanly: the store is on disk, the summary
// printed, and the exit code says which way it ended. On the way, the window losing the focus
// pauses the level and lets the held key go, and a focus that went and came back at once does not.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/World.h"
#include "game/GameClasses.h"
#include "game/frontend/MainMenu.h"
#include "platform/store/MemoryStore.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using prowl::test::readBytes;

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
    // The exit code once it exits by itself within `limit`; else it is killed and this is -1.
    int waitAtMost(std::chrono::seconds limit) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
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
    nlohmann::json summary() { return nlohmann::json::parse(readBytes(folder / "out.json"), nullptr, false); }

    prowl::test::TempFolder folder;
    fs::path store = folder / "store.txt";
};

TEST_F(QuitTest, TheMenusQuitButtonEndsTheRunWithExitCodeZero) {
    const Prowl prowl({"--headless", "--summary", "--store", store.string(), "--seconds", "100000", "--press",
                       "HEYZAPCALL.IACCEPT@0.5", "--press", "MainMenu.Quit@1"},
                      folder / "out.json");
    EXPECT_EQ(prowl.wait(), 0);
    const auto s = summary();
    ASSERT_TRUE(s.is_object()) << readBytes(folder / "out.json");
    EXPECT_NEAR(s["frames"].get<double>(), 61, 1) << "the run ended on the frame of the tap";
    EXPECT_NE(readBytes(store).find("GDPR=1"), std::string::npos);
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
        while (readBytes(store).find("PPOne=1") == std::string::npos &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        prowl.signal(c.signal);
        EXPECT_EQ(prowl.wait(), c.exitCode) << "it exits by itself, with 128 + the signal";
        const auto s = summary();
        ASSERT_TRUE(s.is_object()) << "the summary is printed on the way out";
        EXPECT_EQ(s["store"]["PPOne"], 1);
        EXPECT_NE(readBytes(store).find("PPOne=1"), std::string::npos);
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << "no half-written file left";
    }
}

// Debian's xdotool (which scripts/test installs) acting on the test's display as a person would:
// keys, and the window taken off the screen and back. Whether it did.
bool xdotool(const std::string& what) {
    return std::system(("xdotool " + what + " >/dev/null 2>&1").c_str()) == 0;
}

// A real window, real keys: W held runs the lion forward; the window leaves the screen (as when
// it is minimised) and W is let go meanwhile, where the game cannot hear it. The level stood still
// while the window was away, and the key went with the focus: once the player resumes (Escape) the
// lion stands. Ctrl+Q ends the run with the summary printed and the store on disk.
TEST_F(QuitTest, AWindowLosingTheFocusPausesAndLetsTheKeyGoAndCtrlQQuits) {
    const prowl::test::VirtualDisplay display;
    ASSERT_EQ(display.error(), "");
    const Prowl prowl({"--scene", "1", "--summary", "--store", store.string(), "--size", "320x180", "--press",
                       "GamePlay.SoundOff@0.2"},
                      folder / "out.json");
    // The level is in play once the press at 0.2 s has reached the store.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readBytes(store).find("OptSound=0") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string window = "search --sync --name '^Prowl' ";
    ASSERT_TRUE(xdotool(window + "windowfocus --sync")) << "the window came up";
    ASSERT_TRUE(xdotool("keydown w sleep 1"));
    ASSERT_TRUE(xdotool(window + "windowunmap --sync sleep 0.3"));
    ASSERT_TRUE(xdotool("keyup w sleep 1"));
    ASSERT_TRUE(xdotool(window + "windowmap --sync windowfocus --sync sleep 0.5"));
    ASSERT_TRUE(xdotool("key Escape sleep 0.5 key ctrl+q"));
    ASSERT_EQ(prowl.waitAtMost(std::chrono::seconds(20)), 0) << "Ctrl+Q ends the run";

    const auto s = summary();
    ASSERT_TRUE(s.is_object()) << readBytes(folder / "out.json");
    EXPECT_LT(s["gameTime"].get<double>(), s["frames"].get<double>() / 60.0 - 0.5)
        << "the game stood still while the window was away: " << s.dump();
    EXPECT_EQ(s["timeScale"], 1) << "resumed";
    EXPECT_GT(s["lion"]["position"][2].get<double>(), -33.0) << "W ran the lion forward from z = -34";
    EXPECT_EQ(s["lion"]["clip"], "idle") << "the key went with the focus: the lion stands";
    EXPECT_NE(readBytes(store).find("OptSound=0"), std::string::npos) << "the store is on disk";
}

// With no window manager, a window that opens under the display's pointer is told at once that it
// lost the focus and got it back: the player was never away, so its level starts in play.
TEST_F(QuitTest, AWindowOpenedUnderThePointerStartsItsLevelInPlay) {
    const prowl::test::VirtualDisplay display;
    ASSERT_EQ(display.error(), "");
    // The display's pointer rests at its middle, (960, 540): inside a 1280 x 720 window at the top left.
    const Prowl prowl({"--scene", "1", "--summary", "--memory-store", "--size", "1280x720", "--seconds", "2"},
                      folder / "out.json");
    ASSERT_EQ(prowl.waitAtMost(std::chrono::seconds(60)), 0);
    const auto s = summary();
    ASSERT_TRUE(s.is_object()) << readBytes(folder / "out.json");
    EXPECT_EQ(s["timeScale"], 1) << s.dump();
    EXPECT_NEAR(s["gameTime"].get<double>(), 2.0, 0.05) << "no pause: " << s.dump();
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
        auto* menu = engine.scene().findComponent<prowl::game::MainMenu>();
        EXPECT_EQ(menu->QuitButton->activeSelf(), canQuit)
            << "before the first frame, as the page's state says";
        engine.runFrame();
        EXPECT_EQ(menu->QuitButton->activeSelf(), canQuit);
        EXPECT_TRUE(engine.invokeHandler(*menu, "Quit"));
        EXPECT_EQ(engine.quitRequested(), canQuit);
        // A page that has played a desktop game's replay to its end gives the game to its player,
        // who has nothing to quit: the menu on screen drops the button at its next frame.
        engine.setCanQuit(false);
        engine.runFrame();
        EXPECT_FALSE(menu->QuitButton->activeSelf());
    }
}

}  // namespace
