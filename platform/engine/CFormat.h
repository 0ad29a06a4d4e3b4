#pragma once
// printf's formatting, for the browser build's snprintf (app/WebNumbers.cpp): the C library's
// own brings its floating-point writing, in 128-bit long doubles, along with every call.

#include <cstdarg>
#include <cstddef>

namespace prowl {

// vsnprintf: `format` with `args` into `buffer` (at most `size` bytes, ended with a NUL when `size`
// is not 0), returning the length of the whole text. The flags (- 0 + space #), widths and
// precisions (also as *), length modifiers (hh h l ll z j t L) and the conversions d i u o x X c s
// p and %% as C writes them; every floating-point conversion (e f g a, either case) writes the %g
// form of its precision (formatGeneral). Anything else after a % is written as it stands.
int formatC(char* buffer, std::size_t size, const char* format, std::va_list args);

}  // namespace prowl
