#pragma once
// The file-system calls through which FileStore opens, writes, syncs and renames its files: the
// system's own by default. Tests put a recorder in between (to replay every state a crash could
// leave on disk) or a call that fails as it would for another account (EACCES, which root never
// sees).

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

namespace prowl {

class FileCalls {
  public:
    virtual ~FileCalls() = default;
    // Each as its POSIX namesake: -1 and errno on failure.
    virtual int open(const char* path, int flags, mode_t mode = 0) { return ::open(path, flags, mode); }
    virtual ssize_t write(int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); }
    virtual int fsync(int fd) { return ::fsync(fd); }
    virtual int close(int fd) { return ::close(fd); }
    virtual int rename(const char* from, const char* to) { return ::rename(from, to); }

    // The system's calls, shared by every store that is given no other.
    static FileCalls& system() {
        static FileCalls calls;
        return calls;
    }
};

}  // namespace prowl
