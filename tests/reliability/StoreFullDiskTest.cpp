// The save file on a disk that fills up and in a folder that turns read-only, for real: a small
// tmpfs and a read-only bind mount in a mount namespace of the test's own (the permission bits of
// a folder do not stop root, so only a mount shows this on every account). No value that reached
// the file is lost, the game keeps every value in memory, and once the disk has room again the
// next change writes them all. A replay saved from the pause screen onto a full disk is reported
// as not saved, and leaves no replay cut short behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>

#include "app/App.h"
#include "app/ReplaySaving.h"
#include "game/GameClasses.h"
#include "platform/store/FileStore.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

constexpr const char* kNoNamespace = "mount namespaces are not available here";

void writeText(const char* path, const std::string& text) {
    std::ofstream(path) << text;
}

// A mount namespace for this process alone: as root directly, otherwise inside a user namespace
// that maps the account to root. False when the machine allows neither.
bool enterOwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        writeText("/proc/self/setgroups", "deny");
        writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Keep this process's mounts from reaching the rest of the machine.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs `body` in a child process with its own mount namespace. Returns what the child reports:
// empty when every check passed, otherwise the first failure (or kNoNamespace).
std::string inOwnMountNamespace(const std::function<std::string()>& body) {
    int report[2];
    if (::pipe(report) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(report[0]);
        const std::string failure = enterOwnMountNamespace() ? body() : kNoNamespace;
        const bool sent =
            ::write(report[1], failure.data(), failure.size()) == static_cast<ssize_t>(failure.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(report[1]);
    std::string failure;
    char buffer[256];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, static_cast<std::size_t>(got));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return failure + " (the child did not end normally)";
    return failure;
}

Entries readStore(const fs::path& path, std::vector<std::string>* lines = nullptr) {
    DevLog log;
    LogCapture captured(log);
    FileStore store(log, path);
    if (lines) *lines = captured.lines();
    return store.entries();
}

// Fills the file system holding `folder` with one file until it has no room left.
void fillDisk(const fs::path& folder) {
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

struct Blockage {
    const char* name;
    // Makes `folder` a place where the store can write, before any value is stored.
    std::function<bool(const fs::path& folder)> prepare;
    // Stops writes to `folder`; undone by `unblock`.
    std::function<bool(const fs::path& folder)> block;
    std::function<bool(const fs::path& folder)> unblock;
};

// The store's promises while `blockage` stands, checked inside the child. Returns the first broken
// one, or empty.
std::string checkBlockedStore(const Blockage& blockage, const fs::path& folder) {
    if (!blockage.prepare(folder)) return "cannot prepare the folder";
    const fs::path path = folder / "store.txt";
    DevLog log;
    LogCapture captured(log);
    FileStore store(log, path);
    store.set("GDPR", 1);
    store.set("PPOne", 1);
    store.endOfFrame();
    const Entries stored = {{"GDPR", 1}, {"PPOne", 1}};
    if (readStore(path) != stored) return "the first values reach the file";

    if (!blockage.block(folder)) return "cannot block writes";
    for (int frame = 2; frame <= 10; ++frame) {
        store.set("PPTwo", frame);
        store.endOfFrame();
    }
    store.flush();
    if (store.get("PPTwo") != 10 || store.get("PPOne") != 1) return "the game keeps its values in memory";
    if (captured.lines().size() != 1 || captured.countContaining("cannot write") != 1)
        return "one line says the store cannot write";
    std::vector<std::string> lines;
    if (readStore(path, &lines) != stored || !lines.empty())
        return "the values already stored stay in the file, sound";

    if (!blockage.unblock(folder)) return "cannot unblock writes";
    store.set("PPThree", 3);
    store.endOfFrame();
    if (readStore(path) != Entries{{"GDPR", 1}, {"PPOne", 1}, {"PPThree", 3}, {"PPTwo", 10}})
        return "the next change writes every value";
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "store.txt" && entry.path().filename() != "store.txt.lock" &&
            entry.path().filename() != "filler")
            return "the failed writes leave nothing behind but the lock file (found " +
                   entry.path().filename().string() + ")";
    return {};
}

}  // namespace

TEST(StoreFullDisk, BlockedWritesLoseNoStoredValue) {
    const Blockage blockages[] = {
        {"full disk",
         [](const fs::path& folder) {
             return ::mount("prowl-test", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
         },
         [](const fs::path& folder) {
             fillDisk(folder);
             return true;
         },
         [](const fs::path& folder) { return fs::remove(folder / "filler"); }},
        {"read-only folder",
         [](const fs::path& folder) {
             return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
         },
         [](const fs::path& folder) {
             return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
         },
         [](const fs::path& folder) {
             return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) == 0;
         }},
    };
    for (const Blockage& blockage : blockages) {
        SCOPED_TRACE(blockage.name);
        test::TempFolder folder;
        const std::string failure =
            inOwnMountNamespace([&] { return checkBlockedStore(blockage, folder.path()); });
        if (failure == kNoNamespace) GTEST_SKIP() << failure;
        EXPECT_EQ(failure, "");
    }
}

TEST(StoreFullDisk, ADamagedFileInAReadOnlyFolderIsKeptForInspection) {
    test::TempFolder folder;
    const std::string damaged = "prowl-store 1\nPPOne=1\nend 00000000\n";
    test::writeBytes(folder / "store.txt", damaged);
    const std::string failure = inOwnMountNamespace([&]() -> std::string {
        const char* at = folder.path().c_str();
        if (::mount(at, at, nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, at, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return "cannot mount the folder read-only";
        DevLog log;
        LogCapture captured(log);
        {
            FileStore store(log, folder / "store.txt");
            if (!store.entries().empty()) return "a damaged file reads as an empty store";
            store.set("PPOne", 1);
            store.endOfFrame();
            if (store.get("PPOne") != 1) return "the game keeps its values in memory";
        }
        if (captured.countContaining("could not be moved") != 1)
            return "one line says the file stays where it is";
        return {};
    });
    if (failure == kNoNamespace) GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(test::readBytes(folder / "store.txt"), damaged) << "nobody wrote over the only copy";
}

TEST(StoreFullDisk, AReplaySavedOnAFullDiskIsReportedAsNotSaved) {
    test::TempFolder folder;
    const fs::path replays = folder / "replays";
    const std::string failure = inOwnMountNamespace([&]() -> std::string {
        if (::mount("prowl-test", folder.path().c_str(), "tmpfs", 0, "size=64k") != 0)
            return "cannot mount a small disk";
        Options options;
        options.host = Options::HostKind::Headless;
        options.storePath = (folder / "store.txt").string();
        options.scene = 1;
        game::resetGameStatics();
        App app(options);
        ReplayRecorder recorder("test", app.recordingStart());
        app.recordTo(recorder);
        const std::unique_ptr<ReplaySaver> saver = makeReplaySaver(app, recorder);
        std::string error;
        if (!saver || !app.start(error)) return "the level starts " + error;
        // A few hundred bytes of events: all of them wait in the file's buffer until it closes.
        for (int frame = 0; frame < 30; ++frame) {
            app.event({.kind = InputEvent::Kind::Stick, .at = Vec2{0.5f, 1.0f}});
            app.frame();
        }
        std::string why;
        const std::string saved = saver->saveReplay(why);
        if (saved.empty() || test::readBytes(saved) != recorder.replay(app.framesRun() + 1))
            return "with room on the disk the replay is saved whole";
        app.frame();
        fillDisk(folder.path());
        if (const std::string cut = saver->saveReplay(why); !cut.empty())
            return "a replay that did not fit is reported as saved, at " + cut;
        if (!why.starts_with("writing " + replays.string()) || !why.ends_with(": No space left on device"))
            return "the failure names the file and the full disk: " + why;
        for (const auto& entry : fs::directory_iterator(replays))
            if (entry.path() != saved) return "a replay cut short is left behind: " + entry.path().string();
        return {};
    });
    if (failure == kNoNamespace) GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
}
