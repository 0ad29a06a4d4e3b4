// Two games on one save file, as two real processes: each write takes the lock beside the file,
// reads what the other game wrote and puts only its own changes on top, so changes to different
// keys all survive and, of two changes to one key, the later write wins.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "platform/store/FileStore.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
using test::TempFolder;
namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;
using Step = std::function<void(IntStore&)>;

// A game in a child process: opens the store, then runs one step each time the parent says so,
// answering when it is done. Ends after its last step with the store gone (flushed).
class Game {
  public:
    Game(const fs::path& path, const std::vector<Step>& steps) {
        if (::pipe(go_) != 0 || ::pipe(done_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(go_[1]);
            ::close(done_[0]);
            run(path, steps);
        }
        ::close(go_[0]);
        ::close(done_[1]);
        wait();  // the store is open and has read the file
    }
    ~Game() {
        ::close(go_[1]);
        ::close(done_[0]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs the game's next step and waits for it.
    void step() {
        ASSERT_EQ(::write(go_[1], "g", 1), 1);
        wait();
    }

  private:
    [[noreturn]] void run(const fs::path& path, const std::vector<Step>& steps) {
        {
            DevLog log;
            FileStore store(log, path);
            tell();
            char byte = 0;
            for (const Step& step : steps) {
                if (::read(go_[0], &byte, 1) != 1) ::_exit(1);
                step(store);
                tell();
            }
        }
        ::_exit(0);
    }
    void tell() const {
        if (::write(done_[1], "d", 1) != 1) ::_exit(1);
    }
    void wait() const {
        char byte = 0;
        ASSERT_EQ(::read(done_[0], &byte, 1), 1) << "the game ended early";
    }

    pid_t pid_ = -1;
    int go_[2]{};
    int done_[2]{};
};

// Sets `key` to `value` and ends the frame, as a win or a consent answer would.
Step setting(std::string key, int value) {
    return [key = std::move(key), value](IntStore& store) {
        store.set(key, value);
        store.endOfFrame();
    };
}

Entries readStore(const fs::path& path) {
    DevLog log;
    return FileStore(log, path).entries();
}

}  // namespace

TEST(FileStoreTwoGames, EachKeepsItsChangesAndTheLaterWriteOfAKeyWins) {
    TempFolder folder;
    const fs::path path = folder / "store.txt";
    {
        DevLog log;
        FileStore first(log, path);
        first.set("GDPR", 1);
    }
    // Both games have read the file before either writes.
    Game a(path, {setting("PPOne", 1), setting("PPFour", 4)});
    Game b(path, {setting("PPTwo", 2), setting("PPFour", 40)});
    a.step();  // PPOne
    b.step();  // PPTwo, over a file that holds PPOne, which b never read
    a.step();  // PPFour = 4
    b.step();  // PPFour = 40: the later write
    EXPECT_EQ(readStore(path), (Entries{{"GDPR", 1}, {"PPFour", 40}, {"PPOne", 1}, {"PPTwo", 2}}));
}

TEST(FileStoreTwoGames, GamesWritingAtOnceLoseNothing) {
    TempFolder folder;
    const fs::path path = folder / "store.txt";
    constexpr int kFrames = 60;
    // Each game's every frame sets its own keys; both run at once, as fast as they can.
    const auto playing = [](char game) {
        return Step([game](IntStore& store) {
            for (int frame = 1; frame <= kFrames; ++frame) {
                for (int k = 0; k < 5; ++k) store.set(std::string(1, game) + std::to_string(k), frame);
                store.endOfFrame();
            }
        });
    };
    Game a(path, {playing('A')});
    Game b(path, {playing('B')});
    // Both step at once: the go bytes first, then the answers.
    std::thread first([&] { a.step(); });
    b.step();
    first.join();
    Entries expected;
    for (char game : {'A', 'B'})
        for (int k = 0; k < 5; ++k) expected.emplace_back(std::string(1, game) + std::to_string(k), kFrames);
    EXPECT_EQ(readStore(path), expected);
}
