// The save file is the only path the store may replace: anything else at that path is left exactly
// as it is (a folder, a device, a FIFO, a symbolic link that leads nowhere, a file the game may not
// read) while the game plays on values in memory; the temporary file of a write is created afresh under a
// name nobody can guess, never through a symlink someone placed in the folder.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "platform/store/FileStore.h"
#include "platform/store/StoreFormat.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
using test::namesIn;
using test::readBytes;
using test::TempFolder;
using test::withSuffix;
using test::writeBytes;
namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// The system's calls, but an open of `refused` fails with `error`, and the calls' paths and flags
// are kept.
class ScriptedCalls : public FileCalls {
  public:
    int open(const char* path, int flags, mode_t mode) override {
        opened.emplace_back(path, flags);
        if (refused && path == *refused) {
            errno = error;
            return -1;
        }
        if (collisions > 0 && std::string_view(path).find(".tmp-") != std::string_view::npos) {
            --collisions;
            errno = EEXIST;
            return -1;
        }
        return FileCalls::open(path, flags, mode);
    }

    std::optional<fs::path> refused;
    int error = EACCES;
    int collisions = 0;  // temporary names reported as taken before one is free
    std::vector<std::pair<std::string, int>> opened;
};

}  // namespace

TEST(FileStoreOwnership, WhatIsNotARegularFileIsLeftAloneAndTheGamePlaysInMemory) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& path)> place;  // puts the thing at the store's path
        std::string said;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a save file"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is a FIFO, not a save file"},
        {"a symlink to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "is a device, not a save file"},
        // A link that leads nowhere: writing would replace it, and with it the way to the save.
        {"a symlink to a missing file", [](const fs::path& p) { fs::create_symlink("synced/store.txt", p); },
         "is a symbolic link to synced/store.txt, which does not exist"},
        {"a symlink into a missing folder",
         [](const fs::path& p) { fs::create_symlink("none/at/all.txt", p); },
         "is a symbolic link to none/at/all.txt, which does not exist"},
        {"a symlink to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "is a symbolic link that loops"},
        {"two symlinks in a loop",
         [](const fs::path& p) {
             fs::create_symlink("other.txt", p);
             fs::create_symlink(p.filename(), p.parent_path() / "other.txt");
         },
         "is a symbolic link that loops"},
        {"a socket",
         [](const fs::path& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(p.string().size(), sizeof address.sun_path);
             p.string().copy(address.sun_path, sizeof address.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         "is a socket, not a save file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path path = folder / "store.txt";
        c.place(path);
        const auto before = fs::symlink_status(path).type();
        const std::set<std::string> namesBefore = namesIn(folder.path());
        const fs::path linkedTo =
            fs::is_symlink(fs::symlink_status(path)) ? fs::read_symlink(path) : fs::path();

        DevLog log;
        LogCapture captured(log);
        {
            FileStore store(log, path);
            EXPECT_TRUE(store.entries().empty());
            store.set("PPOne", 1);
            store.endOfFrame();
            store.flush();
            EXPECT_EQ(store.get("PPOne"), 1) << "the value lives on in memory";
        }
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_EQ(captured.countContaining(path.string() + " " + c.said), 1u) << captured.lines()[0];
        EXPECT_EQ(captured.countContaining("left as it is"), 1u) << captured.lines()[0];
        EXPECT_EQ(fs::symlink_status(path).type(), before) << "the path holds what it held";
        if (!linkedTo.empty()) {
            EXPECT_EQ(fs::read_symlink(path), linkedTo);
        }
        EXPECT_EQ(namesIn(folder.path()), namesBefore) << "nothing set aside or written";
    }
}

TEST(FileStoreOwnership, AFileTheGameMayNotReadIsNotDamaged) {
    // Root reads through any permission bits, so the refusal is the one the system gives others.
    TempFolder folder;
    const fs::path path = folder / "store.txt";
    const std::string bytes = formatStore({{"PPOne", 1}});
    writeBytes(path, bytes);
    ScriptedCalls calls;
    calls.refused = path;

    DevLog log;
    LogCapture captured(log);
    {
        FileStore store(log, path, calls);
        EXPECT_TRUE(store.entries().empty());
        store.set("PPTwo", 2);
        store.endOfFrame();
        EXPECT_EQ(store.get("PPTwo"), 2);
    }
    ASSERT_EQ(captured.lines().size(), 1u);
    EXPECT_EQ(captured.countContaining("cannot be read (Permission denied)"), 1u) << captured.lines()[0];
    EXPECT_EQ(captured.countContaining("damaged"), 0u);
    EXPECT_EQ(readBytes(path), bytes) << "left where it is, as it was";
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"store.txt"});

    // Readable again at the next start: the progress is all there.
    DevLog later;
    EXPECT_EQ(FileStore(later, path).entries(), (Entries{{"PPOne", 1}}));
}

TEST(FileStoreOwnership, TheTemporaryFileIsCreatedAfreshUnderAnUnguessableName) {
    TempFolder folder;
    const fs::path path = folder / "store.txt";
    // Someone who may write in the folder points the names a writer could guess at a file of the
    // player's.
    const fs::path victim = folder / "player-file.txt";
    writeBytes(victim, "precious");
    fs::create_symlink(victim, withSuffix(path, ".tmp-" + std::to_string(::getpid())));
    fs::create_symlink(victim, withSuffix(path, ".tmp"));

    ScriptedCalls calls;
    calls.collisions = 3;
    DevLog log;
    LogCapture captured(log);
    {
        FileStore store(log, path, calls);
        store.set("PPOne", 1);
        store.endOfFrame();
    }
    EXPECT_TRUE(captured.lines().empty()) << captured.lines().front();
    EXPECT_EQ(readBytes(victim), "precious");
    DevLog again;
    EXPECT_EQ(FileStore(again, path).entries(), (Entries{{"PPOne", 1}}));

    std::set<std::string> temporaries;
    for (const auto& [opened, flags] : calls.opened) {
        if (opened.find(".tmp-") == std::string::npos) continue;
        temporaries.insert(opened);
        EXPECT_EQ(flags & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW) << opened;
        const std::string name = fs::path(opened).filename().string();
        const std::string random = name.substr(name.rfind('-') + 1);
        EXPECT_EQ(random.size(), 16u) << name;
        EXPECT_EQ(random.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
    }
    EXPECT_EQ(temporaries.size(), 4u) << "a taken name is tried again under a new one";
}

namespace {

// In a child process of an ordinary account (root gives its rights up first, since it enters any
// folder): a store under a folder it may not enter. 0 when the store behaved, else the failed check.
int readUnderAShutFolder(const fs::path& folder) {
    if (::geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        if (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
            ::setuid(kNobody) != 0)
            return 1;
    }
    const fs::path shut = folder / "shut";
    const fs::path path = shut / "store.txt";
    fs::create_directory(shut);
    const std::string bytes = formatStore({{"PPOne", 1}});
    writeBytes(path, bytes);
    fs::permissions(shut, fs::perms::none);
    if (::access(path.c_str(), R_OK) == 0) return 2;
    DevLog log;
    LogCapture captured(log);
    {
        FileStore store(log, path);
        store.set("PPTwo", 2);
        store.endOfFrame();
    }
    fs::permissions(shut, fs::perms::owner_all);
    if (captured.lines().size() != 1 || captured.countContaining("cannot be read (Permission denied)") != 1)
        return 3;
    if (readBytes(path) != bytes) return 4;
    if (namesIn(shut) != std::set<std::string>{"store.txt"}) return 5;
    return 0;
}

}  // namespace

TEST(FileStoreOwnership, AFolderTheGameMayNotEnterIsNotDamaged) {
    TempFolder folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(readUnderAShutFolder(folder.path()));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed in the child";
}
