// FileStore: helpers, defaultPath, then reading (load, following a link, stale temporaries,
// setting a damaged file aside), then writing (persist under the lock, writeAtomically).

#include "platform/store/FileStore.h"

#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace prowl {

namespace fs = std::filesystem;

namespace {

// A store file is a few dozen short lines; anything far larger is not ours.
constexpr off_t kMaxFileBytes = off_t{1} << 20;
// Another game holds the lock only while it writes a few hundred bytes.
constexpr auto kLockPatience = std::chrono::seconds(2);
// Fresh names to try when a temporary file's name is taken.
constexpr int kTemporaryNameTries = 16;

std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Closes a descriptor when the scope ends, whichever way it ends.
class FileDescriptor {
  public:
    FileDescriptor(FileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) calls_.close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result: a delayed write error (NFS, full disk) can surface here.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return calls_.close(fd) == 0;
    }

  private:
    FileCalls& calls_;
    int fd_;
};

// What a path holds that is not a regular file, for the log.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Writes all of `bytes`, going on after short writes and interruptions.
bool writeAll(FileCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = calls.write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// The folder holding `path`; "." for a bare file name.
fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Sixteen hex digits from the kernel's random source: a name another account cannot guess.
std::string unguessable() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits))
        bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
               0x9e3779b97f4a7c15ull;  // no random source: still unique, and O_EXCL keeps it safe
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

// The exclusive advisory lock on "<store>.lock" for as long as it lives.
class StoreLock {
  public:
    StoreLock(FileCalls& calls, const fs::path& store)
        : file_(calls, calls.open(withSuffix(store, ".lock").c_str(),
                                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644)) {
        if (file_.get() < 0) {
            why_ = "opening its lock file: " + errorText(errno);
            return;
        }
        struct stat info {};
        if (::fstat(file_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            why_ = "its lock file is not a regular file";
            return;
        }
        const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
        while (::flock(file_.get(), LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) {
                why_ = "another game holds its lock";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Empty once the lock is held; otherwise why not.
    const std::string& why() const { return why_; }

  private:
    FileDescriptor file_;  // closing it releases the lock
    std::string why_;
};

}  // namespace

fs::path FileStore::defaultPath() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored like an unset one.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return fs::path(data) / "prowl" / "store.txt";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* account = ::getpwuid(::getuid());
        home = account ? account->pw_dir : nullptr;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "prowl" / "store.txt";
    return "prowl-store.txt";  // no home folder at all: the working folder is all that is left
}

FileStore::FileStore(DevLog& log, fs::path path, FileCalls& calls)
    : WriteBehindStore(log), calls_(calls), path_(std::move(path)) {
    load();
}

FileStore::~FileStore() {
    flushBeforeDestruction();
}

// ---- Reading ----

void FileStore::load() {
    if (const std::string nowhere = followLink(); !nowhere.empty()) {
        leftAlone_ = true;
        log().write("store: " + path_.string() + " " + nowhere +
                    "; it is left as it is and the game keeps its values in memory for this run");
        return;
    }
    removeStaleTemporaries();
    Found found = read();
    switch (found.kind) {
        case Found::Kind::Absent:
            return;
        case Found::Kind::Sound:
            for (const auto& [key, value] : found.entries) loaded(key, value);
            return;
        case Found::Kind::Damaged:
            setAside(found.why);
            return;
        case Found::Kind::LeftAlone:
            leftAlone_ = true;
            log().write("store: " + path_.string() + " " + found.why +
                        "; it is left as it is and the game keeps its values in memory for this run");
            return;
    }
}

std::string FileStore::followLink() {
    file_ = path_;
    struct stat info {};
    if (::lstat(path_.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {};
    std::error_code error;
    fs::path target = fs::canonical(path_, error);
    if (!error) {
        file_ = std::move(target);
        return {};
    }
    if (error == std::errc::too_many_symbolic_link_levels) return "is a symbolic link that loops";
    std::error_code unread;
    const fs::path leadsTo = fs::read_symlink(path_, unread);
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return "is a symbolic link to " + leadsTo.string() + ", which does not exist";
    return "is a symbolic link to " + leadsTo.string() + ", which cannot be reached (" + error.message() +
           ")";
}

FileStore::Found FileStore::read() const {
    using Kind = Found::Kind;
    // O_NONBLOCK: a FIFO at the path would otherwise hold the game until someone writes to it.
    FileDescriptor file(calls_, calls_.open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        // ENOTDIR: a file stands where a folder of the path should be, so there is no store file.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return {Kind::Absent, {}, {}};
        // A socket cannot be opened at all (ENXIO): say what it is rather than the error.
        struct stat info {};
        if (::stat(file_.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            return {Kind::LeftAlone, {}, "is " + kindOf(info.st_mode) + ", not a save file"};
        return {Kind::LeftAlone, {}, "cannot be read (" + errorText(error) + ")"};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return {Kind::LeftAlone, {}, "cannot be read (" + errorText(errno) + ")"};
    if (!S_ISREG(info.st_mode))
        return {Kind::LeftAlone, {}, "is " + kindOf(info.st_mode) + ", not a save file"};
    const std::string tooLarge = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    if (info.st_size > kMaxFileBytes) return {Kind::Damaged, {}, tooLarge};

    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return {Kind::LeftAlone, {}, "cannot be read (" + errorText(errno) + ")"};
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > static_cast<std::size_t>(kMaxFileBytes)) return {Kind::Damaged, {}, tooLarge};
    }
    ParsedStore parsed = parseStore(text);
    if (!parsed.damage.empty()) return {Kind::Damaged, {}, std::move(parsed.damage)};
    return {Kind::Sound, std::move(parsed.entries), {}};
}

void FileStore::removeStaleTemporaries() const {
    // A writer killed before its rename leaves "<file>.tmp-<pid>-<random>". The file itself is
    // whole, so the leftover only takes space; it goes once its process is gone (a live one may be
    // mid-write). A folder that cannot be listed keeps its leftovers, and that is all.
    const std::string prefix = file_.filename().string() + ".tmp-";
    std::error_code error;
    for (fs::directory_iterator it(folderOf(file_), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        pid_t pid = 0;
        const char* digits = name.data() + prefix.size();
        const char* nameEnd = name.data() + name.size();
        const auto [stop, ec] = std::from_chars(digits, nameEnd, pid);
        if (ec != std::errc() || (stop != nameEnd && *stop != '-') || pid <= 0) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        ::unlink(it->path().c_str());
    }
}

bool FileStore::setAside(const std::string& damage) {
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = withSuffix(file_, ".damaged-" + std::to_string(n));
        struct stat info {};
        if (::lstat(aside.c_str(), &info) != 0) break;  // free (or unreachable, which rename reports)
    }
    if (calls_.rename(file_.c_str(), aside.c_str()) == 0) {
        log().write("store: " + path_.string() + " is damaged (" + damage + "); moved it to " +
                    aside.string() + " and started empty");
        return true;
    }
    // Writing now would replace the only copy of whatever the damaged file holds, so this run keeps
    // its values in memory and leaves the file for someone to look at.
    const std::string why = errorText(errno);
    leftAlone_ = true;
    log().write("store: " + path_.string() + " is damaged (" + damage + ") and could not be moved to " +
                aside.string() + " (" + why + "); values stay in memory for this run");
    return false;
}

// ---- Writing ----

std::string FileStore::cannotWrite(const std::string& why) const {
    return "store: cannot write " + path_.string() + " (" + why +
           "); values stay in memory until a write succeeds";
}

std::optional<std::string> FileStore::persist(const Changes& changes) {
    if (leftAlone_) return std::string();  // said once, when it was found
    const fs::path folder = folderOf(file_);
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError)
        return cannotWrite("creating the folder " + folder.string() + ": " + folderError.message());

    const StoreLock lock(calls_, file_);
    if (!lock.why().empty()) return cannotWrite(lock.why());
    // What the file holds now, perhaps written by another game since this one last looked.
    Found found = read();
    if (found.kind == Found::Kind::LeftAlone) return cannotWrite("it " + found.why);
    if (found.kind == Found::Kind::Damaged && !setAside(found.why)) return std::string();
    Changes merged(found.entries.begin(), found.entries.end());
    for (const auto& [key, value] : changes) merged.insert_or_assign(key, value);

    const std::string failure = writeAtomically(formatStore({merged.begin(), merged.end()}));
    if (!failure.empty()) return cannotWrite(failure);
    return std::nullopt;
}

std::string FileStore::writeAtomically(const std::string& text) const {
    // O_EXCL | O_NOFOLLOW: the name is created afresh or not at all, so nothing another account
    // placed in the folder (a symlink to one of the player's files) is ever written through.
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kTemporaryNameTries; ++attempt) {
        temporary = withSuffix(file_, ".tmp-" + std::to_string(::getpid()) + "-" + unguessable());
        fd = calls_.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    FileDescriptor file(calls_, fd);
    if (file.get() < 0) return "creating " + temporary.string() + ": " + errorText(errno);

    const char* step = nullptr;
    if (!writeAll(calls_, file.get(), text))
        step = "writing ";
    else if (calls_.fsync(file.get()) != 0)
        step = "syncing ";
    else if (!file.close())
        step = "closing ";
    else if (calls_.rename(temporary.c_str(), file_.c_str()) != 0)
        step = "renaming ";
    if (step) {
        const int error = errno;
        ::unlink(temporary.c_str());  // the old file was never touched; only the attempt goes
        return step + temporary.string() + ": " + errorText(error);
    }

    // The rename itself is only durable once the folder's entry is on disk.
    const fs::path folder = folderOf(file_);
    FileDescriptor dir(calls_, calls_.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL: the file system cannot sync folders, and there is nothing more to do.
    if (dir.get() < 0 || (calls_.fsync(dir.get()) != 0 && errno != EINVAL))
        return "syncing the folder " + folder.string() + ": " + errorText(errno);
    return {};
}

}  // namespace prowl
