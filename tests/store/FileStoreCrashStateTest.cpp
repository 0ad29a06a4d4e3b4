// Power lost in the middle of a save. A killed process keeps the page cache, so a kill test never
// sees a missing fsync; this test records the file-system calls of one save instead and lays out,
// in a fresh folder, every state a crash could leave on a file system that keeps metadata in order:
//
// - data written to a file but not synced may be lost or kept (any prefix of the writes);
// - a file's creation and a rename reach the disk only with the folder's fsync; before it, any
//   prefix of them in the order they happened may have.
//
// In each state the store must read as the values before the save or after it, and once the save
// has returned, as the values after it. The same check over the calls with an fsync taken out must
// find a state that breaks that promise.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "platform/store/FileStore.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
using test::TempFolder;
namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// One call that changes what the disk may hold. Paths are file names within the store's folder;
// the folder itself is ".".
struct Call {
    enum class Kind { Create, Write, Sync, Rename } kind;
    std::string path;
    std::string other;  // Write: the bytes; Rename: the new name
};

// The system's calls, recorded as they go through.
class RecordingCalls : public FileCalls {
  public:
    explicit RecordingCalls(fs::path folder) : folder_(std::move(folder)) {}

    int open(const char* path, int flags, mode_t mode) override {
        struct stat info {};
        const bool existed = ::lstat(path, &info) == 0;
        const int fd = FileCalls::open(path, flags, mode);
        if (fd < 0) return fd;
        names_[fd] = nameOf(path);
        if ((flags & O_CREAT) && !existed) calls.push_back({Call::Kind::Create, names_[fd], {}});
        return fd;
    }
    ssize_t write(int fd, const void* bytes, std::size_t size) override {
        const ssize_t put = FileCalls::write(fd, bytes, size);
        if (put > 0)
            calls.push_back({Call::Kind::Write, names_[fd],
                             std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(put))});
        return put;
    }
    int fsync(int fd) override {
        const int result = FileCalls::fsync(fd);
        if (result == 0) calls.push_back({Call::Kind::Sync, names_[fd], {}});
        return result;
    }
    int rename(const char* from, const char* to) override {
        const int result = FileCalls::rename(from, to);
        if (result == 0) calls.push_back({Call::Kind::Rename, nameOf(from), nameOf(to)});
        return result;
    }

    std::vector<Call> calls;

  private:
    std::string nameOf(const fs::path& path) const {
        return fs::equivalent(path, folder_) ? "." : path.filename().string();
    }

    fs::path folder_;
    std::map<int, std::string> names_;
};

// The files of a folder, name to bytes.
using Disk = std::map<std::string, std::string>;

Disk diskOf(const fs::path& folder) {
    Disk disk;
    for (const auto& entry : fs::directory_iterator(folder))
        disk[entry.path().filename().string()] = test::readBytes(entry.path());
    return disk;
}

// Every disk a crash after the first `done` calls could leave, from `before` (all of it on disk).
std::vector<Disk> crashStates(const Disk& before, const std::vector<Call>& calls, std::size_t done) {
    // Files as inodes: the names of `before` are inodes 0..n-1; each Create makes one more.
    std::vector<std::string> durableData;
    std::vector<std::vector<std::string>> writes;  // per inode, since its data was last synced
    std::map<std::string, std::size_t> inodeOf;    // what the names point at now, synced or not
    for (const auto& [name, bytes] : before) {
        inodeOf[name] = durableData.size();
        durableData.push_back(bytes);
        writes.emplace_back();
    }
    std::vector<const Call*> metadata;  // Create and Rename, in order
    std::size_t durableMetadata = 0;
    for (std::size_t i = 0; i < done; ++i) {
        const Call& call = calls[i];
        switch (call.kind) {
            case Call::Kind::Create:
                inodeOf[call.path] = durableData.size();
                durableData.emplace_back();
                writes.emplace_back();
                metadata.push_back(&call);
                break;
            case Call::Kind::Write:
                writes[inodeOf.at(call.path)].push_back(call.other);
                break;
            case Call::Kind::Sync:
                if (call.path == ".") {
                    durableMetadata = metadata.size();
                } else {
                    const std::size_t inode = inodeOf.at(call.path);
                    for (const std::string& w : writes[inode]) durableData[inode] += w;
                    writes[inode].clear();
                }
                break;
            case Call::Kind::Rename:
                inodeOf[call.other] = inodeOf.at(call.path);
                inodeOf.erase(call.path);
                metadata.push_back(&call);
                break;
        }
    }

    // Each inode's data: what was synced, then any prefix of the writes since.
    std::vector<std::vector<std::string>> dataChoices;
    for (std::size_t inode = 0; inode < durableData.size(); ++inode) {
        std::vector<std::string> choices{durableData[inode]};
        for (const std::string& w : writes[inode]) choices.push_back(choices.back() + w);
        dataChoices.push_back(choices);
    }
    std::vector<Disk> states;
    for (std::size_t kept = durableMetadata; kept <= metadata.size(); ++kept) {
        // The names as the first `kept` metadata calls left them.
        std::map<std::string, std::size_t> names;
        std::size_t next = 0;
        for (const auto& [name, bytes] : before) names[name] = next++;
        for (std::size_t m = 0; m < kept; ++m) {
            const Call& call = *metadata[m];
            if (call.kind == Call::Kind::Create) {
                names[call.path] = next++;
            } else {
                names[call.other] = names.at(call.path);
                names.erase(call.path);
            }
        }
        // Every combination of the inodes' data choices.
        std::vector<std::size_t> pick(dataChoices.size(), 0);
        for (;;) {
            Disk disk;
            for (const auto& [name, inode] : names) disk[name] = dataChoices[inode][pick[inode]];
            states.push_back(disk);
            std::size_t i = 0;
            while (i < pick.size() && ++pick[i] == dataChoices[i].size()) pick[i++] = 0;
            if (i == pick.size()) break;
        }
    }
    return states;
}

Entries readDisk(const Disk& disk) {
    TempFolder folder;
    for (const auto& [name, bytes] : disk) test::writeBytes(folder / name, bytes);
    DevLog log;
    return FileStore(log, folder / "store.txt").entries();
}

// Empty when every crash state reads as `old` or `now` (and as `now` once all calls are done);
// otherwise the first state that does not, described.
std::string firstBrokenState(const Disk& before, const std::vector<Call>& calls, const Entries& old,
                             const Entries& now) {
    for (std::size_t done = 0; done <= calls.size(); ++done) {
        for (const Disk& disk : crashStates(before, calls, done)) {
            const Entries read = readDisk(disk);
            const bool finished = done == calls.size();
            if (read == now || (!finished && read == old)) continue;
            std::string files;
            for (const auto& [name, bytes] : disk)
                files += " " + name + " (" + std::to_string(bytes.size()) + " bytes)";
            return "after " + std::to_string(done) + " of " + std::to_string(calls.size()) +
                   " calls, a disk of" + files + " reads " + std::to_string(read.size()) + " keys";
        }
    }
    return {};
}

std::vector<Call> without(std::vector<Call> calls, Call::Kind kind, bool ofFolder) {
    std::erase_if(calls, [&](const Call& c) { return c.kind == kind && (c.path == ".") == ofFolder; });
    return calls;
}

}  // namespace

TEST(FileStoreCrashState, EveryStateACrashCanLeaveReadsAsTheOldValuesOrTheNew) {
    TempFolder folder;
    const fs::path path = folder / "store.txt";
    const Entries old = {{"GDPR", 1}, {"PPOne", 1}};
    {
        DevLog log;
        FileStore store(log, path);
        for (const auto& [key, value] : old) store.set(key, value);
    }
    const Disk before = diskOf(folder.path());

    RecordingCalls recorder(folder.path());
    {
        DevLog log;
        FileStore store(log, path, recorder);
        store.set("PPTwo", 2);
        store.set("PPOne", 13);
        store.endOfFrame();
    }
    const Entries now = {{"GDPR", 1}, {"PPOne", 13}, {"PPTwo", 2}};
    ASSERT_GE(recorder.calls.size(), 5u) << "create, write, sync, rename, sync the folder";

    EXPECT_EQ(firstBrokenState(before, recorder.calls, old, now), "");
    // The check itself: each sync the save makes is needed, and the check sees it missing.
    EXPECT_NE(firstBrokenState(before, without(recorder.calls, Call::Kind::Sync, false), old, now), "")
        << "a save that does not sync its file's data";
    EXPECT_NE(firstBrokenState(before, without(recorder.calls, Call::Kind::Sync, true), old, now), "")
        << "a save that does not sync the folder";
}
