// The file backend: values survive a restart, writes happen only after a change, a crash before
// the rename costs nothing, damaged files are set aside, and a folder that cannot be written keeps
// the game running on values in memory without harming the file already there.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>

#include "platform/store/FileStore.h"
#include "platform/store/StoreFormat.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
using test::readBytes;
using test::TempFolder;
using test::withSuffix;
using test::writeBytes;
namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// What a fresh FileStore reads at `path`, and the lines it logs while reading.
struct Reading {
    Entries entries;
    std::vector<std::string> log;
};

Reading readStore(const fs::path& path) {
    DevLog log;
    LogCapture captured(log);
    FileStore store(log, path);
    return {store.entries(), captured.lines()};
}

void writeStore(const fs::path& path, const Entries& entries) {
    DevLog log;
    FileStore store(log, path);
    for (const auto& [key, value] : entries) store.set(key, value);
    store.endOfFrame();
}

// `body` followed by the checksum line that makes it look sound, for files sound in all but one way.
std::string sealed(const std::string& body) {
    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(crc32(body)));
    return body + "end " + checksum + "\n";
}

// The id of a process that has already ended.
pid_t endedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace

TEST(FileStore, ValuesSurviveARestart) {
    TempFolder folder;
    const fs::path path = folder / "deep" / "prowl" / "store.txt";  // folders made on the first write
    DevLog log;
    LogCapture captured(log);
    {
        FileStore first(log, path);
        EXPECT_TRUE(first.entries().empty());
        first.set("PPOne", 1);
        first.set("PPNinteen", INT_MAX);
        first.set("GDPR", INT_MIN);
        first.endOfFrame();
        // Already on disk within the frame, while the first store still runs.
        EXPECT_EQ(readStore(path).entries,
                  (Entries{{"GDPR", INT_MIN}, {"PPNinteen", INT_MAX}, {"PPOne", 1}}));
        first.set("PPOne", 2);  // after the last frame: the destructor writes it
    }
    FileStore second(log, path);
    EXPECT_EQ(second.get("PPOne"), 2);
    EXPECT_EQ(second.get("PPNinteen"), INT_MAX);
    EXPECT_EQ(second.get("GDPR"), INT_MIN);
    EXPECT_TRUE(captured.lines().empty()) << "an absent file is a fresh installation, not news";
}

TEST(FileStore, EndOfFrameWritesOnlyAfterAChange) {
    TempFolder folder;
    const fs::path path = folder / "store.txt";
    writeStore(path, {{"PPOne", 1}});

    DevLog log;
    FileStore store(log, path);
    // From here on the file's absence shows whether a frame wrote.
    fs::remove(path);
    store.endOfFrame();
    EXPECT_FALSE(fs::exists(path)) << "loading the file is not a change";
    store.set("PPOne", 1);
    store.endOfFrame();
    EXPECT_FALSE(fs::exists(path)) << "setting the value a key has is not a change";
    store.set("PPOne", 2);
    store.endOfFrame();
    EXPECT_EQ(readStore(path).entries, (Entries{{"PPOne", 2}}));
    fs::remove(path);
    store.endOfFrame();
    store.flush();
    EXPECT_FALSE(fs::exists(path)) << "nothing changed since the last write";
}

TEST(FileStore, CrashBeforeTheRenameLeavesTheOldFileWhole) {
    TempFolder folder;
    const fs::path path = folder / "store.txt";
    writeStore(path, {{"PPOne", 1}, {"PPTwo", 2}});
    const std::string before = readBytes(path);
    // Writers that died before their rename: one finished its temporary file, one was cut short.
    const fs::path finished = withSuffix(path, ".tmp-" + std::to_string(endedProcess()));
    const fs::path cutShort = withSuffix(path, ".tmp-" + std::to_string(endedProcess()));
    writeBytes(finished, formatStore({{"PPOne", 99}}));
    writeBytes(cutShort, formatStore({{"PPOne", 99}, {"PPTwo", 99}}).substr(0, 20));
    // A writer that is still running (our parent process) may be mid-write: its file must stay.
    const fs::path running = withSuffix(path, ".tmp-" + std::to_string(::getppid()));
    writeBytes(running, "prowl-store 1\nPP");

    const Reading reading = readStore(path);
    EXPECT_EQ(reading.entries, (Entries{{"PPOne", 1}, {"PPTwo", 2}}));
    EXPECT_TRUE(reading.log.empty());
    EXPECT_EQ(readBytes(path), before);
    EXPECT_FALSE(fs::exists(finished));
    EXPECT_FALSE(fs::exists(cutShort));
    EXPECT_TRUE(fs::exists(running));
}

TEST(FileStore, DamagedFilesAreSetAsideAndTheStoreStartsEmpty) {
    const std::string sound = formatStore({{"GDPR", 1}, {"PPOne", 3}, {"PPTwo", 12}});
    std::string garbage;
    for (int i = 0; i < 300; ++i) garbage += static_cast<char>((i * 37) & 0xff);
    std::string edited = sound;
    edited[edited.find("PPOne=3") + 6] = '4';
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"binary garbage", garbage},
        {"empty", ""},
        {"truncated", sound.substr(0, sound.size() / 2)},
        {"checksum line cut off", sound.substr(0, sound.size() - 3)},
        {"checksum mismatch", edited},
        {"value above int32", sealed("prowl-store 1\nPPOne=2147483648\n")},
        {"value below int32", sealed("prowl-store 1\nPPOne=-99999999999\n")},
        {"line without '='", sealed("prowl-store 1\nPPOne 3\n")},
        {"empty value", sealed("prowl-store 1\nPPOne=\n")},
        {"key appears twice", sealed("prowl-store 1\nPPOne=3\nPPOne=4\n")},
        {"unknown header", sealed("prowl-store 2\nPPOne=3\n")},
        {"windows line ends", sealed("prowl-store 1\r\nPPOne=3\r\n")},
        {"larger than a store file can be", std::string(2 << 20, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path path = folder / "store.txt";
        // The second time shows the numbering goes on and the first copy is kept.
        for (int n = 1; n <= 2; ++n) {
            fs::remove_all(path);
            writeBytes(path, c.bytes);

            DevLog log;
            LogCapture captured(log);
            FileStore store(log, path);
            const fs::path aside = withSuffix(path, ".damaged-" + std::to_string(n));
            EXPECT_TRUE(store.entries().empty());
            ASSERT_EQ(captured.lines().size(), 1u);
            EXPECT_EQ(captured.countContaining(path.string() + " is damaged"), 1u) << captured.lines()[0];
            EXPECT_EQ(captured.countContaining(aside.string()), 1u) << captured.lines()[0];
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(readBytes(aside), c.bytes);

            // A fresh installation from here on.
            store.set("PPOne", 7);
            store.endOfFrame();
            EXPECT_EQ(readStore(path).entries, (Entries{{"PPOne", 7}}));
        }
        EXPECT_EQ(readBytes(withSuffix(path, ".damaged-1")), c.bytes);
    }
}

TEST(FileStore, UnwritableFolderKeepsValuesInMemoryAndLogsOnce) {
    struct Case {
        const char* name;
        // Prepares an unwritable store under `root` and returns its path, or nothing when the case
        // cannot be made here.
        std::function<std::optional<fs::path>(const fs::path& root)> block;
        std::function<void(const fs::path& root)> unblock;
    };
    const Case cases[] = {
        {"read-only folder",
         [](const fs::path& root) -> std::optional<fs::path> {
             const fs::path path = root / "shut" / "store.txt";
             writeStore(path, {{"PPOne", 5}});
             fs::permissions(root / "shut", fs::perms::owner_read | fs::perms::owner_exec);
             // Root writes through a folder's permission bits; the rows below cover that account.
             if (::access((root / "shut").c_str(), W_OK) == 0) return std::nullopt;
             return path;
         },
         [](const fs::path& root) { fs::permissions(root / "shut", fs::perms::owner_all); }},
        {"a regular file where a folder should be",
         [](const fs::path& root) -> std::optional<fs::path> {
             writeBytes(root / "prowl", "not a folder");
             return root / "prowl" / "store.txt";
         },
         [](const fs::path& root) { fs::remove(root / "prowl"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::optional<fs::path> blocked = c.block(folder.path());
        if (!blocked) {
            std::printf("[ SKIPPED  ] row \"%s\": permission bits do not stop this account\n", c.name);
            continue;
        }
        const fs::path& path = *blocked;
        const bool hadFile = fs::exists(path);
        const std::string before = readBytes(path);

        DevLog log;
        LogCapture captured(log);
        FileStore store(log, path);
        const int stored = store.get("PPOne");
        EXPECT_EQ(stored, hadFile ? 5 : 0);
        for (int frame = 1; frame <= 10; ++frame) {
            store.set("PPTwo", frame);
            store.endOfFrame();
        }
        store.flush();
        EXPECT_EQ(store.get("PPTwo"), 10);
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_EQ(captured.countContaining("cannot write " + path.string()), 1u) << captured.lines()[0];
        EXPECT_EQ(fs::exists(path), hadFile);
        EXPECT_EQ(readBytes(path), before);

        // Writable again: the next change writes everything.
        c.unblock(folder.path());
        store.set("PPThree", 3);
        store.endOfFrame();
        const Reading reading = readStore(path);
        Entries expected = {{"PPThree", 3}, {"PPTwo", 10}};
        if (hadFile) expected.insert(expected.begin(), {"PPOne", 5});
        EXPECT_EQ(reading.entries, expected);
        EXPECT_EQ(captured.lines().size(), 1u);
    }
}

namespace {

// Runs in a child process whose files may not grow past a few bytes, as on a full disk. Returns 0
// when the store behaved, or the number of the first check that failed.
int writeOnAFullDisk(const fs::path& path) {
    ::signal(SIGXFSZ, SIG_IGN);  // turn the size limit into failing writes instead of a killed process
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 16;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
    DevLog log;
    int lines = 0;
    log.addWriter([&lines](std::string_view) { ++lines; });
    FileStore store(log, path);
    if (store.get("PPOne") != 5) return 2;
    for (int frame = 1; frame <= 10; ++frame) {
        store.set("PPTwo", frame);
        store.endOfFrame();
    }
    if (store.get("PPTwo") != 10) return 3;
    if (lines != 1) return 4;
    return 0;
}

}  // namespace

TEST(FileStore, FullDiskLeavesTheOldFileWhole) {
    TempFolder folder;
    const fs::path path = folder / "store.txt";
    writeStore(path, {{"GDPR", 1}, {"PPOne", 5}});
    const std::string before = readBytes(path);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(writeOnAFullDisk(path));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed in the child";
    EXPECT_EQ(readBytes(path), before);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"store.txt", "store.txt.lock"}))
        << "the failed temporary file is removed";
}

TEST(FileStore, DefaultPathFollowsTheXdgDataFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> dataHome;
        fs::path expected;
    };
    const Case cases[] = {
        {"data folder set", "/data", "/data/prowl/store.txt"},
        {"data folder unset", std::nullopt, "/home/lion/.local/share/prowl/store.txt"},
        {"data folder empty", "", "/home/lion/.local/share/prowl/store.txt"},
        {"data folder relative", "data", "/home/lion/.local/share/prowl/store.txt"},
    };
    // Put the variables back for the rest of the run whichever way the test ends.
    struct Restore {
        std::optional<std::string> values[2];
        const char* names[2] = {"XDG_DATA_HOME", "HOME"};
        Restore() {
            for (int i = 0; i < 2; ++i)
                if (const char* v = std::getenv(names[i])) values[i] = v;
        }
        ~Restore() {
            for (int i = 0; i < 2; ++i)
                values[i] ? ::setenv(names[i], values[i]->c_str(), 1) : ::unsetenv(names[i]);
        }
    } restore;
    ::setenv("HOME", "/home/lion", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.dataHome ? ::setenv("XDG_DATA_HOME", c.dataHome->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(FileStore::defaultPath(), c.expected);
    }
}
