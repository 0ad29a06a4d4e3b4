// The page's strtod and snprintf: the C library's reading and writing of numbers, answered by the
// game's own (Decimal.h), as WebFiles.cpp answers its file calls. The browser's C library reads
// every number through 128-bit long-double arithmetic done in software, and its printf brings its
// own floating-point writing along with every call: both large pieces of the download, where the
// game's code rounds the same way with integers. The game's code calls parseDecimal, formatGeneral
// and hexDigits itself; what comes here is the JSON library's (the numbers of the content files and
// the saved settings, the \u escapes of the text it writes) and any other library's.
//
// strtod: leading spaces, a sign, decimals with an exponent, "inf", "infinity" and "nan" read as
// the C library reads them; hexadecimal ("0x1p3") reads as its leading 0, as in a C library without
// it. Out of range gives infinity or zero, without errno.
//
// snprintf: as CFormat.h writes, which every printf the game's libraries make fits.

#include <locale.h>

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/engine/CFormat.h"
#include "platform/engine/Decimal.h"

namespace {

bool startsWithWord(const char* text, const char* word) {
    for (; *word != '\0'; ++text, ++word)
        if (std::tolower(static_cast<unsigned char>(*text)) != *word) return false;
    return true;
}

template <class T>
T readNumber(const char* text, char** end) {
    const char* at = text;
    while (std::isspace(static_cast<unsigned char>(*at)) != 0) ++at;
    const char* afterSign = at + ((*at == '-' || *at == '+') ? 1 : 0);
    const T sign = *at == '-' ? T(-1) : T(1);
    const char* stop = text;
    T value = 0;
    if (startsWithWord(afterSign, "infinity")) {
        value = sign * std::numeric_limits<T>::infinity();
        stop = afterSign + 8;
    } else if (startsWithWord(afterSign, "inf")) {
        value = sign * std::numeric_limits<T>::infinity();
        stop = afterSign + 3;
    } else if (startsWithWord(afterSign, "nan")) {
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), sign);
        stop = afterSign + 3;
    } else if (const std::size_t length = prowl::parseDecimal(std::string_view(at, std::strlen(at)), value);
               length > 0) {
        stop = at + length;
    }
    if (end != nullptr)
        *end =
            const_cast<char*>(stop);  // NOLINT(cppcoreguidelines-pro-type-const-cast): strtod's own signature
    return value;
}

}  // namespace

// The C library's names: every one its strtod object defines, so that object never joins the link,
// and its snprintf and vsnprintf.
// The locale of the _l forms is the page's only one, "C".
extern "C" {
double strtod(const char* text, char** end) {
    return readNumber<double>(text, end);
}
float strtof(const char* text, char** end) {
    return readNumber<float>(text, end);
}
long double strtold(const char* text, char** end) {
    return static_cast<long double>(readNumber<double>(text, end));
}
double strtod_l(const char* text, char** end, locale_t) {
    return readNumber<double>(text, end);
}
float strtof_l(const char* text, char** end, locale_t) {
    return readNumber<float>(text, end);
}
long double strtold_l(const char* text, char** end, locale_t) {
    return static_cast<long double>(readNumber<double>(text, end));
}

int vsnprintf(char* buffer, std::size_t size, const char* format, va_list args) {
    return prowl::formatC(buffer, size, format, args);
}
int snprintf(char* buffer, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = prowl::formatC(buffer, size, format, args);
    va_end(args);
    return written;
}
}
