// The page's files: the calls the C library makes to open, inspect and read files, answered from
// the pack the page downloaded (prowl.data, made by web/pack.mjs) instead of a file system in
// JavaScript. Every file of the pack reads as a regular read-only file; the folders on their paths
// read as folders; a file the pack lacks is asked of the page once (a replay dropped on it, kept
// by boot.js), and else does not exist. Nothing can be written: opening a file to write fails as
// on a read-only disk, so the game says it could not write it, as the desktop game does when a
// disk is read-only. Standard input reads as empty, and standard output and error stay the
// browser's console. The page has no environment variables either: every getenv() finds none,
// and the game's folders come from its options.
//
// The game reads its content through open/fstat/read and fopen as natively: the same checks (a
// regular file, the size limit) run on the same answers.

#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wasi/api.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// JavaScript, which clang-format would garble.
// clang-format off
// The pack's bytes, copied into the game's memory (malloc'd; the size goes to *size), or null
// when the page handed none over.
EM_JS(char*, prowl_page_pack, (int* size), {
    if (!Module.prowlPack) return 0;
    const bytes = new Uint8Array(Module.prowlPack);
    const at = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, at);
    HEAP32[size >> 2] = bytes.length;
    return at;
});
// A file the page keeps beside the pack (a dropped replay), as malloc'd UTF-8 text with its size
// in *size, or null when the page has no file at `path`.
EM_JS(char*, prowl_page_file, (const char* path, int* size), {
    const text = Module.prowlFile ? Module.prowlFile(UTF8ToString(path)) : null;
    if (text === null || text === undefined) return 0;
    const length = lengthBytesUTF8(text);
    const at = _malloc(length + 1);
    stringToUTF8(text, at, length + 1);
    HEAP32[size >> 2] = length;
    return at;
});
// clang-format on

struct PageFile {
    const char* bytes = nullptr;
    std::size_t size = 0;
};

enum class Kind { Missing, File, Folder };

struct Found {
    Kind kind = Kind::Missing;
    PageFile file;
};

// Every file by its path, every folder above one, and every path asked of the page that it had
// no file for (as Missing, so it is asked once).
struct PageFiles {
    std::map<std::string, Found> paths{{"/", {Kind::Folder, {}}}};

    void add(std::string path, PageFile file) {
        for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            paths.emplace(path.substr(0, slash), Found{Kind::Folder, {}});
        paths.insert_or_assign(std::move(path), Found{Kind::File, file});
    }
};

// "SIZE PATH" lines after the header, then the bytes; a pack that does not read so adds nothing
// (every content file then reads as missing, and the game says which).
void readPack(PageFiles& into, const char* pack, std::size_t size) {
    const std::string_view text(pack, size);
    std::size_t at = 0;
    auto line = [&]() -> std::string_view {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return {};
        const std::string_view got = text.substr(at, end - at);
        at = end + 1;
        return got;
    };
    if (line() != "prowl-pack 1") return;
    const std::string count(line());
    const unsigned long files = std::strtoul(count.c_str(), nullptr, 10);
    std::vector<std::pair<std::string, std::size_t>> index;
    for (unsigned long i = 0; i < files; ++i) {
        const std::string_view entry = line();
        const std::size_t space = entry.find(' ');
        if (space == std::string_view::npos) return;
        const std::string length(entry.substr(0, space));
        index.emplace_back(std::string(entry.substr(space + 1)), std::strtoul(length.c_str(), nullptr, 10));
    }
    for (auto& [path, length] : index) {
        if (length > size - at) return;
        into.add(std::move(path), {pack + at, length});
        at += length;
    }
}

PageFiles& pageFiles() {
    static PageFiles* files = [] {
        auto* made = new PageFiles;  // for the life of the page, as the pack it points into
        int size = 0;
        if (const char* pack = prowl_page_pack(&size)) readPack(*made, pack, static_cast<std::size_t>(size));
        return made;
    }();
    return *files;
}

// `path` from the root with "." and ".." worked out and no doubled or trailing slash; relative
// paths start at the root, the page's only working folder.
std::string normalise(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out;
    for (std::string_view part : parts) out.append("/").append(part);
    return out.empty() ? "/" : out;
}

Found find(const std::string& path) {
    PageFiles& files = pageFiles();
    if (auto it = files.paths.find(path); it != files.paths.end()) return it->second;
    // Asked once: the page's answer stays the file (or its absence) for the life of the page.
    int size = 0;
    if (const char* text = prowl_page_file(path.c_str(), &size)) {
        files.add(path, {text, static_cast<std::size_t>(size)});
        return files.paths.at(path);
    }
    files.paths.emplace(path, Found{});
    return {};
}

struct OpenFile {
    Found found;
    std::size_t position = 0;
    int statusFlags = O_RDONLY;
};

constexpr int kFirstFile = 3;  // 0, 1 and 2 are standard input, output and error
std::vector<OpenFile*>& openFiles() {
    static auto* open = new std::vector<OpenFile*>;
    return *open;
}

OpenFile* openFile(long fd) {
    std::vector<OpenFile*>& open = openFiles();
    if (fd < kFirstFile || static_cast<std::size_t>(fd - kFirstFile) >= open.size()) return nullptr;
    return open[static_cast<std::size_t>(fd - kFirstFile)];
}

bool isStandard(long fd) {
    return fd >= 0 && fd < kFirstFile;
}

void describe(const Found& found, struct stat& info) {
    info = {};
    info.st_mode = found.kind == Kind::Folder ? S_IFDIR | 0555 : S_IFREG | 0444;
    info.st_nlink = 1;
    info.st_size = static_cast<off_t>(found.file.size);
    info.st_blksize = 4096;
    info.st_blocks = static_cast<blkcnt_t>((found.file.size + 511) / 512);
}

long statPath(long path, long buf) {
    const Found found = find(normalise(reinterpret_cast<const char*>(path)));
    if (found.kind == Kind::Missing) return -ENOENT;
    describe(found, *reinterpret_cast<struct stat*>(buf));
    return 0;
}

}  // namespace

extern "C" {

long __syscall_open(long path, long flags, ...) {
    const std::string at = normalise(reinterpret_cast<const char*>(path));
    const Found found = find(at);
    if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0)
        return found.kind == Kind::Folder ? -EISDIR : -EROFS;
    if (found.kind == Kind::Missing) return -ENOENT;
    if ((flags & O_DIRECTORY) != 0 && found.kind != Kind::Folder) return -ENOTDIR;
    std::vector<OpenFile*>& open = openFiles();
    auto* file =
        new OpenFile{.found = found, .statusFlags = static_cast<int>(flags & (O_ACCMODE | O_NONBLOCK))};
    for (std::size_t i = 0; i < open.size(); ++i)
        if (!open[i]) {
            open[i] = file;
            return static_cast<long>(i) + kFirstFile;
        }
    open.push_back(file);
    return static_cast<long>(open.size() - 1) + kFirstFile;
}

long __syscall_fstat64(long fd, long buf) {
    auto& info = *reinterpret_cast<struct stat*>(buf);
    if (isStandard(fd)) {
        info = {};
        info.st_mode = S_IFCHR | 0600;
        info.st_nlink = 1;
        return 0;
    }
    const OpenFile* file = openFile(fd);
    if (!file) return -EBADF;
    describe(file->found, info);
    return 0;
}

long __syscall_stat64(long path, long buf) {
    return statPath(path, buf);
}

// No file of the page is a link: lstat and stat agree.
long __syscall_lstat64(long path, long buf) {
    return statPath(path, buf);
}

long __syscall_fstatat64(long dirfd, long path, long buf, long flags) {
    const auto* name = reinterpret_cast<const char*>(path);
    if ((flags & AT_EMPTY_PATH) != 0 && *name == '\0') return __syscall_fstat64(dirfd, buf);
    if (*name != '/' && dirfd != AT_FDCWD) {
        const OpenFile* folder = openFile(dirfd);
        if (!folder) return -EBADF;
        if (folder->found.kind != Kind::Folder) return -ENOTDIR;
        return -ENOENT;  // descriptors of folders are not kept by path: nothing in the game asks
    }
    return statPath(path, buf);
}

long __syscall_getcwd(long buf, long size) {
    if (size < 2) return size == 0 ? -EINVAL : -ERANGE;
    std::memcpy(reinterpret_cast<char*>(buf), "/", 2);
    return 2;
}

long __syscall_readlink(long path, long, long) {
    return find(normalise(reinterpret_cast<const char*>(path))).kind == Kind::Missing ? -ENOENT : -EINVAL;
}

long __syscall_fcntl64(long fd, long cmd, ...) {
    const OpenFile* file = openFile(fd);
    if (!file && !isStandard(fd)) return -EBADF;
    switch (cmd) {
        case F_GETFD:
        case F_SETFD:
        case F_SETFL:
            return 0;
        case F_GETFL:
            return file ? file->statusFlags : O_RDWR;
        default:
            return -EINVAL;
    }
}

// The standard streams are the console, which the C library treats as a terminal (lines go out
// whole); no file of the page is one.
long __syscall_ioctl(long fd, long, ...) {
    if (isStandard(fd)) return 0;
    return openFile(fd) ? -ENOTTY : -EBADF;
}

__wasi_errno_t __wasi_fd_read(__wasi_fd_t fd, const __wasi_iovec_t* vectors, std::size_t count,
                              __wasi_size_t* got) {
    *got = 0;
    if (fd == static_cast<__wasi_fd_t>(STDIN_FILENO)) return __WASI_ERRNO_SUCCESS;
    OpenFile* file = openFile(static_cast<long>(fd));
    if (!file) return __WASI_ERRNO_BADF;
    if (file->found.kind == Kind::Folder) return __WASI_ERRNO_ISDIR;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = file->found.file.size;
        const std::size_t left = file->position < size ? size - file->position : 0;
        const std::size_t n = vectors[i].buf_len < left ? vectors[i].buf_len : left;
        std::memcpy(vectors[i].buf, file->found.file.bytes + file->position, n);
        file->position += n;
        *got += n;
        if (n < vectors[i].buf_len) break;
    }
    return __WASI_ERRNO_SUCCESS;
}

__wasi_errno_t __wasi_fd_seek(__wasi_fd_t fd, __wasi_filedelta_t offset, __wasi_whence_t whence,
                              __wasi_filesize_t* position) {
    OpenFile* file = openFile(static_cast<long>(fd));
    if (!file) return isStandard(static_cast<long>(fd)) ? __WASI_ERRNO_SPIPE : __WASI_ERRNO_BADF;
    const std::int64_t from = whence == SEEK_SET   ? 0
                              : whence == SEEK_CUR ? static_cast<std::int64_t>(file->position)
                              : whence == SEEK_END ? static_cast<std::int64_t>(file->found.file.size)
                                                   : -1;
    if (from < 0) return __WASI_ERRNO_INVAL;
    if (offset < -from) return __WASI_ERRNO_INVAL;
    file->position = static_cast<std::size_t>(from + offset);
    *position = file->position;
    return __WASI_ERRNO_SUCCESS;
}

__wasi_errno_t __wasi_fd_close(__wasi_fd_t fd) {
    if (isStandard(static_cast<long>(fd))) return __WASI_ERRNO_SUCCESS;
    OpenFile* file = openFile(static_cast<long>(fd));
    if (!file) return __WASI_ERRNO_BADF;
    openFiles()[fd - kFirstFile] = nullptr;
    delete file;
    return __WASI_ERRNO_SUCCESS;
}

__wasi_errno_t __wasi_environ_sizes_get(__wasi_size_t* count, __wasi_size_t* bytes) {
    *count = 0;
    *bytes = 0;
    return __WASI_ERRNO_SUCCESS;
}

__wasi_errno_t __wasi_environ_get(std::uint8_t**, std::uint8_t*) {
    return __WASI_ERRNO_SUCCESS;
}

}  // extern "C"
