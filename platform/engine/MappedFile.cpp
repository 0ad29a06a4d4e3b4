#include "platform/engine/MappedFile.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <utility>

#include "platform/engine/TextFile.h"

namespace prowl {

// Maps the regular file at `path` into `file`; false when it is no regular file. A file that is
// empty, or on a file system that cannot map, is left unmapped for the caller to read.
bool MappedFile::map(const std::filesystem::path& path, MappedFile& file) {
#ifdef __EMSCRIPTEN__
    // The page's files are in memory already (WebFiles.cpp): reading them is all there is.
    (void)path;
    (void)file;
    return true;
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat about {};
    const bool regular = ::fstat(fd, &about) == 0 && S_ISREG(about.st_mode);
    if (regular && about.st_size > 0) {
        void* at = ::mmap(nullptr, static_cast<std::size_t>(about.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            file.data_ = static_cast<const unsigned char*>(at);
            file.size_ = static_cast<std::size_t>(about.st_size);
            file.mapped_ = true;
        }
    }
    ::close(fd);
    return regular;
#endif
}

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path) {
    MappedFile file;
    if (!map(path, file)) return std::nullopt;
    if (!file.mapped_) {
        // An empty file, or a file system that cannot map: its bytes are read instead.
        std::optional<std::string> bytes = readWholeFile(path);
        if (!bytes) return std::nullopt;
        file.copy_ = std::move(*bytes);
        file.data_ = reinterpret_cast<const unsigned char*>(file.copy_.data());
        file.size_ = file.copy_.size();
    }
    return file;
}

MappedFile::MappedFile(MappedFile&& other) noexcept {
    *this = std::move(other);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this == &other) return *this;
    release();
    mapped_ = std::exchange(other.mapped_, false);
    size_ = std::exchange(other.size_, 0);
    copy_ = std::move(other.copy_);
    const unsigned char* data = std::exchange(other.data_, nullptr);
    data_ = mapped_ ? data : reinterpret_cast<const unsigned char*>(copy_.data());
    return *this;
}

MappedFile::~MappedFile() {
    release();
}

void MappedFile::release() {
#ifndef __EMSCRIPTEN__
    if (mapped_ && data_) ::munmap(const_cast<unsigned char*>(data_), size_);
#endif
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
    copy_.clear();
}

}  // namespace prowl
