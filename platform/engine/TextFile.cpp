/*
 * Reads whole files in chunks and appends lines through C streams, with a failed open shown in the
 * return value.
 */
#include "platform/engine/TextFile.h"

#include <memory>

namespace prowl {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
    // fread gives 0 at the end and on an error alike; ferror keeps a partial read from passing as
    // whole.
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

AppendedFile::~AppendedFile() {
    if (file_) std::fclose(file_);
}

// The earlier file is closed first, so a failed reopen leaves none open.
bool AppendedFile::open(const std::filesystem::path& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void AppendedFile::writeLine(std::string_view line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
}

}  // namespace prowl
