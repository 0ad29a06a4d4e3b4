#include "platform/engine/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/engine/TextFile.h"

namespace prowl {

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat about {};
    const bool regular = ::fstat(fd, &about) == 0 && S_ISREG(about.st_mode);
    MappedFile file;
    if (regular && about.st_size > 0) {
        void* at = ::mmap(nullptr, static_cast<std::size_t>(about.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            file.data_ = static_cast<const unsigned char*>(at);
            file.size_ = static_cast<std::size_t>(about.st_size);
            file.mapped_ = true;
        }
    }
    ::close(fd);
    if (!regular) return std::nullopt;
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
    if (mapped_ && data_) ::munmap(const_cast<unsigned char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
    copy_.clear();
}

}  // namespace prowl
