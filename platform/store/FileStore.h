#pragma once
// The store on native builds: a small text file (format in StoreFormat.h) in the user's data folder.
// It owns that one file and touches nothing else but the files it makes beside it: its lock file,
// its temporary files and the damaged files it sets aside.
//
// - Reading happens once, in the constructor. An absent file is a fresh installation. A regular
//   file that fails to parse is moved aside to "<file>.damaged-<n>" (first free n from 1), logged
//   once, and the store starts empty. Anything else is left exactly where it is: a folder, a device
//   or any other non-regular file at the path, or a file the game may not read (EACCES); the game
//   says why and keeps its values in memory for the run, writing nothing.
// - Writing replaces the whole file atomically: a temporary file with an unguessable name is
//   created (never opened if it exists, never through a symlink), written and synced, renamed over
//   the file, and the folder is synced. A crash at any moment leaves either the old file or the new
//   one; once endOfFrame returns, the new one.
// - A symbolic link at the path is the player's way of keeping the save elsewhere (a synced
//   folder): the store reads and writes the file it leads to as the game starts (through any
//   further links), with the temporary files, the lock file and the damaged files beside that
//   file, and the link stays. A link that leads nowhere (a missing file, a loop) is left as it is:
//   the game says why and keeps its values in memory for the run, writing nothing.
// - Two games on one file: each write holds an advisory lock on "<file>.lock", reads the file
//   again under it and writes back what it found with only the keys this game changed since its
//   last write on top. Changes to different keys all survive; of two changes to one key, the later
//   write wins.
// - When the folder cannot be written, values stay in memory, one line is logged until a write
//   succeeds again, and the next change tries again.

#include <filesystem>

#include "platform/engine/DevLog.h"
#include "platform/store/FileCalls.h"
#include "platform/store/StoreFormat.h"
#include "platform/store/WriteBehindStore.h"

namespace prowl {

class FileStore final : public WriteBehindStore {
  public:
    // Reads `path` now; `log` gets the lines about damaged files and failed writes and must outlive
    // the store, as must `calls`.
    explicit FileStore(DevLog& log, std::filesystem::path path = defaultPath(),
                       FileCalls& calls = FileCalls::system());
    // Writes what endOfFrame has not written yet (values set after the last frame).
    ~FileStore() override;

    // The path this store was given: the save file, or a symbolic link to it.
    const std::filesystem::path& path() const { return path_; }
    // $XDG_DATA_HOME/prowl/store.txt when that variable holds an absolute path, else
    // $HOME/.local/share/prowl/store.txt (the account's home folder when HOME is unset).
    static std::filesystem::path defaultPath();

  private:
    // What reading the path found.
    struct Found {
        enum class Kind { Absent, Sound, Damaged, LeftAlone } kind = Kind::Absent;
        StoreEntries entries;  // when Sound
        std::string why;       // when Damaged or LeftAlone: a short reason for the log
    };

    void load();
    // Points file_ at the file path_ leads to; empty on success, else why it leads nowhere.
    std::string followLink();
    Found read() const;
    void removeStaleTemporaries() const;
    // Moves a damaged file aside; false (and logged) when it cannot be moved.
    bool setAside(const std::string& damage);
    std::optional<std::string> persist(const Changes& changes) override;
    // Empty on success, else what failed, for the log.
    std::string writeAtomically(const std::string& text) const;
    std::string cannotWrite(const std::string& why) const;

    FileCalls& calls_;
    std::filesystem::path path_;
    std::filesystem::path file_;  // path_, or the file a symbolic link there leads to
    bool leftAlone_ = false;  // the path holds what this store may not replace: nothing is written this run
};

}  // namespace prowl
