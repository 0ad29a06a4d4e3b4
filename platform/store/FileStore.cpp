// FileStore: defaultPath, then reading (load, stale temporaries, setting a damaged file aside),
// then writing (save, writeAtomically).

#include "platform/store/FileStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "platform/store/StoreFormat.h"

namespace prowl {

namespace fs = std::filesystem;

namespace {

// A store file is a few dozen short lines; anything far larger is not ours.
constexpr off_t kMaxFileBytes = off_t{1} << 20;

std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Closes a descriptor when the scope ends, whichever way it ends.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result: a delayed write error (NFS, full disk) can surface here.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

enum class ReadResult { Read, Absent, Failed };

// Reads the whole regular file at `path` into `text`; on failure `error` says why.
ReadResult readWholeFile(const fs::path& path, std::string& text, std::string& error) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        // ENOTDIR: a file stands where a folder of the path should be, so there is no store file.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Absent;
        error = "cannot open it: " + errorText(errno);
        return ReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = "cannot inspect it: " + errorText(errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return ReadResult::Failed;
    }
    if (info.st_size > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return ReadResult::Failed;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) return ReadResult::Read;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = "cannot read it: " + errorText(errno);
            return ReadResult::Failed;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > static_cast<std::size_t>(kMaxFileBytes)) {
            error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
            return ReadResult::Failed;
        }
    }
}

// Writes all of `bytes`, going on after short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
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

FileStore::FileStore(DevLog& log, fs::path path) : log_(log), path_(std::move(path)), values_(log) {
    load();
}

FileStore::~FileStore() {
    try {
        flush();
    } catch (...) {
        // Out of memory while shutting down: the values written at the last frame are what remains.
    }
}

std::optional<int> FileStore::find(std::string_view key) const {
    return values_.find(key);
}

int FileStore::get(std::string_view key) const {
    return values_.get(key);
}

void FileStore::set(std::string_view key, int value) {
    values_.set(key, value);
}

std::vector<std::pair<std::string, int>> FileStore::entries() const {
    return values_.entries();
}

void FileStore::flush() {
    if (values_.revision() != writtenRevision_) save();
}

void FileStore::endOfFrame() {
    // Compared with the last attempt, not the last success: a folder that cannot be written is
    // tried again at the next change, not on every frame.
    if (values_.revision() != attemptedRevision_) save();
}

// ---- Reading ----

void FileStore::load() {
    removeStaleTemporaries();
    std::string text;
    std::string damage;
    switch (readWholeFile(path_, text, damage)) {
        case ReadResult::Absent:
            return;
        case ReadResult::Read: {
            ParsedStore parsed = parseStore(text);
            if (parsed.damage.empty()) {
                for (const auto& [key, value] : parsed.entries) values_.set(key, value);
                writtenRevision_ = attemptedRevision_ = values_.revision();  // the file already holds them
                return;
            }
            damage = std::move(parsed.damage);
            break;
        }
        case ReadResult::Failed:
            break;
    }
    setAside(damage);
}

void FileStore::removeStaleTemporaries() const {
    // A writer killed before its rename leaves "<file>.tmp-<pid>". The file itself is whole, so the
    // leftover only takes space; it goes once its process is gone (a live one may be mid-write).
    const std::string prefix = path_.filename().string() + ".tmp-";
    std::error_code error;
    for (fs::directory_iterator it(folderOf(path_), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        pid_t pid = 0;
        const char* digits = name.data() + prefix.size();
        const auto [stop, ec] = std::from_chars(digits, name.data() + name.size(), pid);
        if (ec != std::errc() || stop != name.data() + name.size() || pid <= 0) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        ::unlink(it->path().c_str());
    }
}

void FileStore::setAside(const std::string& damage) {
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = withSuffix(path_, ".damaged-" + std::to_string(n));
        struct stat info {};
        if (::lstat(aside.c_str(), &info) != 0) break;  // free (or unreachable, which rename reports)
    }
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
        log_.write("store: " + path_.string() + " is damaged (" + damage + "); moved it to " +
                   aside.string() + " and started empty");
        return;
    }
    // Writing now would replace the only copy of whatever the damaged file holds, so this run keeps
    // its values in memory and leaves the file for someone to look at.
    const std::string why = errorText(errno);
    mayWrite_ = false;
    log_.write("store: " + path_.string() + " is damaged (" + damage + ") and could not be moved to " +
               aside.string() + " (" + why + "); values stay in memory for this run");
}

// ---- Writing ----

void FileStore::save() {
    attemptedRevision_ = values_.revision();
    if (!mayWrite_) return;
    const std::string failure = writeAtomically(formatStore(values_.entries()));
    if (failure.empty()) {
        writtenRevision_ = attemptedRevision_;
        failing_ = false;
        return;
    }
    if (!failing_)
        log_.write("store: cannot write " + path_.string() + " (" + failure +
                   "); values stay in memory until a write succeeds");
    failing_ = true;
}

std::string FileStore::writeAtomically(const std::string& text) const {
    const fs::path folder = folderOf(path_);
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError) return "creating the folder " + folder.string() + ": " + folderError.message();

    const fs::path temporary = withSuffix(path_, ".tmp-" + std::to_string(::getpid()));
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0) return "creating " + temporary.string() + ": " + errorText(errno);

    const char* step = nullptr;
    if (!writeAll(file.get(), text))
        step = "writing ";
    else if (::fsync(file.get()) != 0)
        step = "syncing ";
    else if (!file.close())
        step = "closing ";
    else if (::rename(temporary.c_str(), path_.c_str()) != 0)
        step = "renaming ";
    if (step) {
        const int error = errno;
        ::unlink(temporary.c_str());  // the old file was never touched; only the attempt goes
        return step + temporary.string() + ": " + errorText(error);
    }

    // The rename itself is only durable once the folder's entry is on disk.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL: the file system cannot sync folders, and there is nothing more to do.
    if (dir.get() < 0 || (::fsync(dir.get()) != 0 && errno != EINVAL))
        return "syncing the folder " + folder.string() + ": " + errorText(errno);
    return {};
}

}  // namespace prowl
