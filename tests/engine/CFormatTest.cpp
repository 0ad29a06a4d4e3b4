// The browser build's printf formatting against the C library's: the same text and the same
// length for every conversion the game's libraries use and the flags around them, and the cut to a
// small buffer.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/engine/CFormat.h"

namespace prowl {
namespace {

// Runs formatC and vsnprintf on the same format and arguments, each through a variadic wrapper
// that returns the buffer's text and the reported length. A macro compares the two results, so the
// expected text comes from the C library the test runs with. The one test repeats its formats at
// three buffer sizes.
struct Written {
    std::string text;
    int length;
};

Written ours(std::size_t size, const char* format, ...) {
    // One character more than the size formatC is told: the last '#' must survive. With no
    // terminator written, find gives npos and the filling shows up in the text.
    std::string buffer(size + 1, '#');
    va_list args;
    va_start(args, format);
    const int length = formatC(buffer.data(), size, format, args);
    va_end(args);
    EXPECT_EQ(buffer[size], '#') << format << ": written past the buffer";
    return {buffer.substr(0, buffer.find('\0')), length};
}

Written theirs(std::size_t size, const char* format, ...) {
    std::string buffer(size + 1, '#');
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer.data(), size, format, args);
    va_end(args);
    return {buffer.substr(0, buffer.find('\0')), length};
}

#define EXPECT_AS_PRINTF(size, ...)                                    \
    do {                                                               \
        const Written a = ours(size, __VA_ARGS__);                     \
        const Written b = theirs(size, __VA_ARGS__);                   \
        EXPECT_EQ(a.text, b.text) << #__VA_ARGS__ << " into " << size; \
        EXPECT_EQ(a.length, b.length) << #__VA_ARGS__;                 \
    } while (false)

TEST(CFormat, WritesAsPrintfDoes) {
    // Size 4 holds three characters and the terminator: "-42 0 4000000000" is cut to "-42", but
    // the length must still be 16. Size 1 holds the terminator alone.
    for (std::size_t size : {std::size_t{64}, std::size_t{4}, std::size_t{1}}) {
        EXPECT_AS_PRINTF(size, "plain text, 100%% of it");
        EXPECT_AS_PRINTF(size, "\\u%04x", 0x1f);
        EXPECT_AS_PRINTF(size, "<U+%.4X>", 0xab);
        EXPECT_AS_PRINTF(size, "%d %i %u", -42, 0, 4000000000u);
        // %.0d of 0 writes no digit, and %8.3d of -5 becomes -005 before spaces fill the width.
        EXPECT_AS_PRINTF(size, "%5d|%-5d|%05d|%+d|% d|%.3d|%.0d|%8.3d", 42, 42, -42, 7, 7, 5, 0, -5);
        EXPECT_AS_PRINTF(size, "%x %X %#x %#o %o %08x %#08x", 255u, 255u, 255u, 8u, 0u, 0xbeefu, 0xbeefu);
        // %hd keeps the low 16 bits of 70000, which is 4464, and %hhu the low 8 of 300, which is
        // 44.
        EXPECT_AS_PRINTF(size, "%lld %llu %llx %ld %zu %hd %hhu", -9000000000000000000ll,
                         18000000000000000000ull, 0xfedcba9876543210ull, -7l, std::size_t{12}, 70000, 300);
        EXPECT_AS_PRINTF(size, "%*d|%-*d|%.*d", 6, 1, 6, 2, 4, 3);
        EXPECT_AS_PRINTF(size, "%s|%.3s|%8s|%-8s|%c", "prowl", "prowl", "lion", "lion", 'x');
        EXPECT_AS_PRINTF(size, "%.*s", 3, "abcdef");
        EXPECT_AS_PRINTF(size, "%g %g %.9g %.3g %10g %-10g| %+g %010g", 0.1, 1e-5, static_cast<double>(0.1f),
                         1234.5, 2.5, 2.5, 1.0, -1.5);
        const double inf = std::numeric_limits<double>::infinity();
        EXPECT_AS_PRINTF(size, "%g %g %G %G", inf, -inf, inf, 1e-10);
    }
}

}  // namespace
}  // namespace prowl
