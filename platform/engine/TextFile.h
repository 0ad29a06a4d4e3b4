#pragma once
// Whole files read and log files appended with the C library's streams. The C++ streams would do
// the same, but they bring their locale machinery into the browser build, a tenth of its download.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace prowl {

// The bytes of the file at `path`, or nothing when it cannot be opened or read to its end.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// A file lines are appended to, open from open() until the object goes.
class AppendedFile {
  public:
    AppendedFile() = default;
    ~AppendedFile();
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;

    // Opens `path` for appending (created when missing); false when it cannot be.
    bool open(const std::filesystem::path& path);
    // Appends `line` and a line break; nothing when the file is not open.
    void writeLine(std::string_view line);

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace prowl
