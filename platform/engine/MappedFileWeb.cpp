/*
 * Holds a file's bytes in copy_, with data_ and size_ as a view of that string that open sets up
 * and every move must rebuild.
 */
#include <utility>

#include "platform/engine/MappedFile.h"
#include "platform/engine/TextFile.h"

namespace prowl {

// The page's files are in memory already (WebFiles.cpp): reading is all there is.
std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path) {
    std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    MappedFile file;
    file.copy_ = std::move(*bytes);
    file.data_ = reinterpret_cast<const unsigned char*>(file.copy_.data());
    file.size_ = file.copy_.size();
    return file;
}

MappedFile::MappedFile(MappedFile&& other) noexcept {
    *this = std::move(other);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Moving a string onto itself leaves its content unspecified, while size_ would keep the old
    // length.
    if (this == &other) return *this;
    size_ = std::exchange(other.size_, 0);
    copy_ = std::move(other.copy_);
    other.data_ = nullptr;
    // Taken afresh from this object's string: a short file, say 5 bytes, may sit inside the string
    // object itself, so other's old pointer would still lead into other.
    data_ = reinterpret_cast<const unsigned char*>(copy_.data());
    return *this;
}

MappedFile::~MappedFile() {
    release();
}

void MappedFile::release() {
    data_ = nullptr;
    size_ = 0;
    copy_.clear();
}

}  // namespace prowl
