#pragma once
// The store on native builds: a small text file (format in StoreFormat.h) in the user's data folder.
//
// - Reading happens once, in the constructor. An absent file is a fresh installation. A damaged or
//   unreadable file is moved aside to "<file>.damaged-<n>" (first free n from 1), logged once, and
//   the store starts empty.
// - Writing replaces the whole file atomically: "<file>.tmp-<pid>" is written and synced, renamed
//   over the file, and the folder is synced. A crash at any moment leaves either the old file or the
//   new one, never a mix; the existing file is never opened for writing.
// - endOfFrame writes only when a value changed since the last attempt. When the folder cannot be
//   written, values stay in memory, one line is logged until a write succeeds again, and the next
//   change tries again.

#include <cstdint>
#include <filesystem>

#include "platform/engine/DevLog.h"
#include "platform/store/MemoryStore.h"

namespace prowl {

class FileStore : public IntStore {
  public:
    // Reads `path` now; `log` gets the lines about damaged files and failed writes and must outlive
    // the store. One FileStore per path at a time.
    explicit FileStore(DevLog& log, std::filesystem::path path = defaultPath());
    // Writes what endOfFrame has not written yet (values set after the last frame).
    ~FileStore() override;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // The value under `key`, or 0.
    int get(std::string_view key) const override;
    std::optional<int> find(std::string_view key) const override;
    // Stores `value` in memory; it reaches the file at the next endOfFrame or flush.
    void set(std::string_view key, int value) override;
    // Writes now unless the file already holds every value; retries a write that failed.
    void flush() override;
    // Writes when something changed since the last attempt; otherwise costs nothing.
    void endOfFrame() override;
    // A copy of every key and value, sorted by key.
    std::vector<std::pair<std::string, int>> entries() const override;

    // The file this store reads and writes.
    const std::filesystem::path& path() const { return path_; }
    // $XDG_DATA_HOME/prowl/store.txt when that variable holds an absolute path, else
    // $HOME/.local/share/prowl/store.txt (the account's home folder when HOME is unset).
    static std::filesystem::path defaultPath();

  private:
    void load();
    void removeStaleTemporaries() const;
    void setAside(const std::string& damage);
    void save();
    // Empty on success, else what failed, for the log.
    std::string writeAtomically(const std::string& text) const;

    DevLog& log_;
    std::filesystem::path path_;
    MemoryStore values_;
    std::uint64_t writtenRevision_ = 0;    // what the file holds
    std::uint64_t attemptedRevision_ = 0;  // what the last write tried to store
    bool failing_ = false;                 // the last write failed and was logged
    bool mayWrite_ = true;                 // false while a damaged file we could not move aside is in the way
};

}  // namespace prowl
