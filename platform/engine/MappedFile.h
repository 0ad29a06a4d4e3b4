#pragma once
// A whole file's bytes, read-only, for as long as the object lives. Natively the file is mapped,
// so only the pages that are read take memory (a font of which the UI draws a hundred glyphs
// costs those glyphs' pages, not the whole file); in the browser, whose files are in memory
// already, the bytes are read into it. A mapped file cut shorter by another
// program while it is mapped would fault when read past its new end: map only files that are
// replaced whole, never rewritten in place (the system's fonts, which packages replace).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace prowl {

class MappedFile {
  public:
    // The file at `path`, or nothing when it is no regular file or cannot be read.
    static std::optional<MappedFile> open(const std::filesystem::path& path);
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const unsigned char> bytes() const { return {data_, size_}; }

  private:
    MappedFile() = default;
    static bool map(const std::filesystem::path& path, MappedFile& file);
    void release();

    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;  // else data_ points into copy_ (always, in the browser)
    std::string copy_;
};

}  // namespace prowl
