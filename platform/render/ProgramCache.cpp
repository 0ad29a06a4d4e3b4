/*
 * Keeps linked GL programs on disk between runs, one file per shader source name, so that a later
 * start can load the driver's binary instead of compiling. restore returns a program only if the
 * stored key matches both the source and the driver, and 0 otherwise; beforeLink belongs ahead of
 * the link and keep after it, to store the result for the next run. restore and keep both go
 * through keyOf, which fills driver_ and formats_ on its first call and so needs a current GL
 * context. An empty folder turns all three off.
 */
#include "platform/render/ProgramCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/engine/TextFile.h"

namespace prowl {
namespace {

constexpr std::array<char, 8> kMagic = {'P', 'R', 'W', 'L', 'P', 'G', 'M', '1'};
// Magic at 0, key at 8, format at 16, length at 20, hash at 24: 32 bytes, then the binary.
// encodeProgramFile writes in this order and decodeProgramFile reads at these offsets, so the two
// must change together.
constexpr std::size_t kHeaderBytes = 8 + 8 + 4 + 4 + 8;
// Far above any program's binary (a few kilobytes with llvmpipe); a longer file is no program.
constexpr std::uint32_t kMaxBinaryBytes = 16u << 20;

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// FNV-1a; an earlier result passed as `hash` is carried on from, which lets keyOf fold several
// texts into one key. The cast stops bytes above 127 from being sign-extended where char is
// signed, which would change the hash.
std::uint64_t fnv(std::string_view bytes, std::uint64_t hash = kFnvBasis) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

std::string_view asText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <class T>
void put(std::string& out, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}

// Copies instead of casting the pointer, as the bytes need not be aligned for T. There is no
// bounds check: the caller must know that `at` + sizeof(T) lies within `in`.
template <class T>
T take(std::string_view in, std::size_t at) {
    T value{};
    std::memcpy(&value, in.data() + at, sizeof(T));
    return value;
}

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and a std::string must not be built from null.
    return text ? text : "";
}

// Each run's temporary files get names of their own: the process and a count.
std::atomic<unsigned> temporaryCount{0};

}  // namespace

std::string encodeProgramFile(std::uint64_t key, const ProgramBinary& binary) {
    std::string out(kMagic.data(), kMagic.size());
    put(out, key);
    put(out, binary.format);
    put(out, static_cast<std::uint32_t>(binary.bytes.size()));
    put(out, fnv(asText(binary.bytes)));
    out.append(asText(binary.bytes));
    return out;
}

std::optional<ProgramBinary> decodeProgramFile(std::string_view file, std::uint64_t key) {
    if (file.size() < kHeaderBytes || !std::equal(kMagic.begin(), kMagic.end(), file.begin()))
        return std::nullopt;
    if (take<std::uint64_t>(file, 8) != key) return std::nullopt;
    const auto length = take<std::uint32_t>(file, 20);
    // The size test above keeps the subtraction from wrapping. A binary of 100 bytes needs a file
    // of exactly 132, so one cut short or with bytes added is refused.
    if (length == 0 || length > kMaxBinaryBytes || file.size() - kHeaderBytes != length) return std::nullopt;
    const std::string_view bytes = file.substr(kHeaderBytes);
    if (fnv(bytes) != take<std::uint64_t>(file, 24)) return std::nullopt;
    ProgramBinary binary;
    binary.format = take<std::uint32_t>(file, 16);
    binary.bytes.assign(bytes.begin(), bytes.end());
    return binary;
}

std::filesystem::path defaultProgramCacheFolder() {
    // Relative values are invalid by the XDG rules and ignored like unset ones.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return std::filesystem::path(cache) / "prowl" / "programs";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".cache" / "prowl" / "programs";
    return {};
}

ProgramCache::ProgramCache(std::filesystem::path folder, Report report)
    : folder_(std::move(folder)), report_(std::move(report)) {}

std::uint64_t ProgramCache::keyOf(const shaders::Source& source) {
    // The newlines joined in leave driver_ non-empty even if every GL string is empty, so the
    // driver is asked only once.
    if (driver_.empty()) {
        driver_ = glText(GL_VENDOR) + '\n' + glText(GL_RENDERER) + '\n' + glText(GL_VERSION) + '\n' +
                  glText(GL_SHADING_LANGUAGE_VERSION);
        GLint count = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
        formats_.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
        if (count > 0) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats_.data());
    }
    std::uint64_t key = fnv(driver_);
    // A separator is hashed after each text, so the boundaries count too: "ab" then "c" feeds in
    // different bytes from "a" then "bc".
    for (const char* text :
         {shaders::kVertexPrelude, source.vertex, shaders::kFragmentPrelude, source.fragment})
        key = fnv(std::string_view("\n\x1f"), fnv(text, key));
    return key;
}

std::filesystem::path ProgramCache::fileOf(const shaders::Source& source) const {
    // The key is not part of the name, so a program kept for a changed shader or driver replaces
    // the old file instead of piling up beside it.
    return folder_ / (std::string(source.name) + ".program");
}

GLuint ProgramCache::restore(const shaders::Source& source) {
    if (folder_.empty()) return 0;
    const std::uint64_t key = keyOf(source);
    // Only a regular file of a program's size is read: no FIFO to wait on, no huge file to load.
    std::error_code error;
    const std::filesystem::path path = fileOf(source);
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kHeaderBytes + kMaxBinaryBytes) return 0;
    const std::optional<std::string> file = readWholeFile(path);
    const std::optional<ProgramBinary> binary = file ? decodeProgramFile(*file, key) : std::nullopt;
    // A format the driver does not list would raise an error where one that it lists is only refused.
    if (!binary ||
        std::find(formats_.begin(), formats_.end(), static_cast<GLint>(binary->format)) == formats_.end())
        return 0;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, binary->format, binary->bytes.data(),
                    static_cast<GLsizei>(binary->bytes.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A refused binary shows up as a failed link; the program object is deleted here because the
    // caller gets 0 and could not free it.
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    ++restored_;
    return program;
}

void ProgramCache::beforeLink(GLuint program) {
    // The hint takes effect at the next link, so it has to be set before that.
    if (!folder_.empty()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramCache::keep(const shaders::Source& source, GLuint program) {
    if (folder_.empty()) return;
    const std::uint64_t key = keyOf(source);
    if (formats_.empty()) return;  // the driver keeps no binaries
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxBinaryBytes) return;
    ProgramBinary binary;
    binary.bytes.resize(static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    if (written <= 0) return;
    // The driver may write less than the length it announced; the unused tail must not be stored
    // and hashed as part of the binary.
    binary.bytes.resize(static_cast<std::size_t>(written));
    binary.format = format;
    std::string why;
    if (write(fileOf(source), encodeProgramFile(key, binary), why)) {
        ++written_;
    } else if (!reported_) {
        reported_ = true;
        if (report_)
            report_("the program cache " + folder_.string() + " cannot be written (" + why +
                    "); the programs are compiled at every start");
    }
}

bool ProgramCache::write(const std::filesystem::path& file, const std::string& bytes,
                         std::string& why) const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        why = error.message();
        return false;
    }
    // A fresh name, created here and never through a link, then renamed over the old file.
    const std::filesystem::path temporary =
        file.string() + "." + std::to_string(getpid()) + "-" + std::to_string(temporaryCount++) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so each round goes on from `done`; one
        // interrupted by a signal is tried again.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Saved now because close may overwrite errno.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    // A failed close counts as a failed write, since some file systems report a lost write only
    // there.
    if (done < bytes.size() || !closed) {
        why = std::strerror(done < bytes.size() ? writeErrno : errno);
        std::filesystem::remove(temporary, error);
        return false;
    }
    // The temporary lies in the same folder, so the rename swaps it in as one step: a reader finds
    // the old file or the whole new one, not a half-written one.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        why = error.message();
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace prowl
