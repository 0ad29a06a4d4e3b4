#pragma once
// Linked programs kept between runs as the driver's own binaries, one file a program in a folder
// of the user's cache (defaultProgramCacheFolder()). A start after the first links its programs
// from those files and never runs the GLSL compiler, so a software driver never builds the
// compiler's tables: with Mesa's llvmpipe that is 7 MiB of heap and 4 MiB of the driver's code
// that the process would hold to its end. A file is used only when its key (the driver's names and
// the program's sources) matches, its length and checksum hold and the driver takes it; else the
// program is compiled and its file written anew. Files are replaced by a rename, so two games
// starting at once each read a whole file, never half of one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/GlProgram.h"

namespace prowl {

struct ProgramBinary {
    std::uint32_t format = 0;  // the driver's GL_PROGRAM_BINARY_FORMATS value
    std::vector<std::uint8_t> bytes;
};

// A program file's bytes: a header (magic, `key`, format, length, checksum), then the binary.
std::string encodeProgramFile(std::uint64_t key, const ProgramBinary& binary);
// The binary of a program file; nothing for one of another key or format version, one cut short
// or running on past its length, or one whose checksum fails.
std::optional<ProgramBinary> decodeProgramFile(std::string_view file, std::uint64_t key);

// $XDG_CACHE_HOME/prowl/programs when that variable holds an absolute path, else
// $HOME/.cache/prowl/programs; empty (no cache) when neither is set.
std::filesystem::path defaultProgramCacheFolder();

class ProgramCache final : public ProgramStore {
  public:
    using Report = std::function<void(const std::string& line)>;

    // Keeps programs in `folder`, made when the first is written. A folder that cannot be written
    // is said once through `report`; the programs are then compiled at every start.
    ProgramCache(std::filesystem::path folder, Report report);

    GLuint restore(const shaders::Source& source) override;
    void beforeLink(GLuint program) override;
    void keep(const shaders::Source& source, GLuint program) override;

    // Programs linked from files, and files written, by this cache.
    int restored() const { return restored_; }
    int written() const { return written_; }
    // The key the file of `source` must carry: the driver's names and the program's sources.
    std::uint64_t keyOf(const shaders::Source& source);
    // The file that keeps the program of `source`.
    std::filesystem::path fileOf(const shaders::Source& source) const;

  private:
    bool write(const std::filesystem::path& file, const std::string& bytes, std::string& why) const;

    std::filesystem::path folder_;
    Report report_;
    std::string driver_;  // the driver's names, read with the first key
    std::vector<GLint> formats_;
    int restored_ = 0, written_ = 0;
    bool reported_ = false;
};

}  // namespace prowl
