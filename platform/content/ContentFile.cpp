#include "platform/content/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/content/ContentError.h"
#include "platform/content/ContentLimits.h"

namespace prowl {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& path, const std::string& why) {
    throw ContentError(path.string() + ": " + why);
}

std::string systemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Closes the descriptor however the read ends.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string readContentFile(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) refuse(path, "cannot open the file (" + systemError(errno) + ")");
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) refuse(path, "cannot inspect the file (" + systemError(errno) + ")");
    if (!S_ISREG(info.st_mode)) refuse(path, "not a regular file");
    const std::string tooLarge =
        "larger than the " + std::to_string(limits::kMaxFileBytes) + " bytes a content file may have";
    if (static_cast<std::uintmax_t>(info.st_size) > limits::kMaxFileBytes) refuse(path, tooLarge);

    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got == 0) return text;
        if (got < 0) {
            if (errno == EINTR) continue;
            refuse(path, "cannot read the file (" + systemError(errno) + ")");
        }
        // The size is checked again as the bytes come: a file may grow while it is read.
        if (text.size() + static_cast<std::size_t>(got) > limits::kMaxFileBytes) refuse(path, tooLarge);
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace prowl
