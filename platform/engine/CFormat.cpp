/*
 * Walks a printf format once, left to right, copying plain characters and turning each conversion
 * into a prefix (sign or 0x) and a body, which are then padded to the width. Arguments are taken
 * from the list in the order the format asks for them, so each must be fetched with the type the
 * caller passed, or the later ones are misread. All text goes through one Output, which cuts it to
 * the buffer but goes on counting. Floating-point digits come from formatGeneral in Decimal.h.
 */
#include "platform/engine/CFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/engine/Decimal.h"

namespace prowl {
namespace {

// What snprintf writes: as much as fits the caller's buffer, always ended with a NUL, while it
// counts everything it would have written.
class Output {
  public:
    // `buffer` is borrowed and is not touched when `size` is 0.
    Output(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}
    // The last byte is kept for the NUL. The test adds to written_ rather than subtracting from
    // size_, which is unsigned and would wrap at 0.
    void put(char c) {
        if (written_ + 1 < size_) buffer_[written_] = c;
        ++written_;
    }
    void put(std::string_view text) {
        for (char c : text) put(c);
    }
    void repeat(char c, std::size_t count) {
        for (; count > 0; --count) put(c);
    }
    // Ends the text and returns the full length: "abcdef" into 4 bytes leaves "abc" and a NUL at
    // index 3, and returns 6.
    int end() {
        if (size_ > 0) buffer_[std::min(written_, size_ - 1)] = '\0';
        return static_cast<int>(written_);
    }

  private:
    char* buffer_;
    std::size_t size_;
    std::size_t written_ = 0;
};

// Digits come out lowest first and are reversed at the end. Zero gives an empty string, which the
// integer conversions need for a precision of 0.
std::string digitsOf(std::uintmax_t value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string reversed;
    for (; value != 0; value /= base) reversed.push_back(digits[value % base]);
    return {reversed.rbegin(), reversed.rend()};
}

}  // namespace

int formatC(char* buffer, std::size_t size, const char* format, std::va_list args) {
    Output out(buffer, size);
    for (; *format != '\0'; ++format) {
        if (*format != '%') {
            out.put(*format);
            continue;
        }
        bool left = false, zeros = false, plus = false, space = false, alternate = false;
        // Flags may come in any order and repeat. A 0 here is a flag, not part of the width:
        // "%05d" sets zeros, then reads width 5.
        for (++format;; ++format) {
            if (*format == '-')
                left = true;
            else if (*format == '0')
                zeros = true;
            else if (*format == '+')
                plus = true;
            else if (*format == ' ')
                space = true;
            else if (*format == '#')
                alternate = true;
            else
                break;
        }
        std::size_t width = 0;
        if (*format == '*') {
            const int w = va_arg(args, int);
            // A negative width argument means left alignment at its absolute value; it is widened
            // before negation because the lowest int has no positive counterpart.
            left = left || w < 0;
            width = static_cast<std::size_t>(w < 0 ? -static_cast<long long>(w) : w);
            ++format;
        }
        for (; *format >= '0' && *format <= '9'; ++format)
            width = width * 10 + static_cast<std::size_t>(*format - '0');
        // -1 stands for no precision given, which differs from 0: a bare "." means 0, and any
        // negative argument for * falls back to -1.
        int precision = -1;
        if (*format == '.') {
            precision = 0;
            if (*++format == '*') {
                precision = std::max(va_arg(args, int), -1);
                ++format;
            }
            for (; *format >= '0' && *format <= '9'; ++format) precision = precision * 10 + (*format - '0');
        }
        // hh h l ll z j t L: how wide the argument is.
        int longs = 0;
        int shorts = 0;
        bool sized = false, longDouble = false;
        for (;; ++format) {
            if (*format == 'l')
                ++longs;
            else if (*format == 'z' || *format == 't')
                sized = true;
            else if (*format == 'j')
                longs = 2;
            else if (*format == 'h')
                ++shorts;
            else if (*format == 'L')
                longDouble = true;
            else
                break;
        }
        const char conversion = *format;
        // Stops at a format that ends inside a conversion; going on would step the loop past the
        // NUL.
        if (conversion == '\0') break;
        std::string prefix, body;
        bool number = false;
        switch (conversion) {
            case '%':
                out.put('%');
                continue;
            case 'c':
                body = static_cast<char>(va_arg(args, int));
                break;
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr) text = "(null)";
                // With a precision at most that many bytes are read, so the text needs no NUL
                // within them.
                body = precision < 0 ? std::string(text)
                                     : std::string(text, strnlen(text, static_cast<std::size_t>(precision)));
                break;
            }
            case 'p':
                body = "0x" + digitsOf(reinterpret_cast<std::uintptr_t>(va_arg(args, void*)), 16,
                                       false);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast): an
                                                // address as a number
                break;
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X': {
                number = true;
                std::uintmax_t magnitude = 0;
                if (conversion == 'd' || conversion == 'i') {
                    // char and short arrive promoted to int, so they are fetched as int and
                    // narrowed afterwards: 300 under %hhd becomes 44.
                    std::intmax_t v = longs >= 2   ? va_arg(args, long long)
                                      : longs == 1 ? va_arg(args, long)
                                      : sized      ? va_arg(args, std::ptrdiff_t)
                                                   : va_arg(args, int);
                    if (longs == 0 && !sized && shorts > 0)
                        v = shorts > 1 ? static_cast<signed char>(v) : static_cast<short>(v);
                    prefix = v < 0 ? "-" : plus ? "+" : space ? " " : "";
                    // Negated as unsigned, since the lowest value has no positive counterpart in
                    // the signed type.
                    magnitude = v < 0 ? 0 - static_cast<std::uintmax_t>(v) : static_cast<std::uintmax_t>(v);
                } else {
                    magnitude = longs >= 2   ? va_arg(args, unsigned long long)
                                : longs == 1 ? va_arg(args, unsigned long)
                                : sized      ? va_arg(args, std::size_t)
                                             : va_arg(args, unsigned);
                    if (longs == 0 && !sized && shorts > 0)
                        magnitude = shorts > 1 ? static_cast<unsigned char>(magnitude)
                                               : static_cast<unsigned short>(magnitude);
                }
                const unsigned base = conversion == 'o'                          ? 8
                                      : (conversion == 'x' || conversion == 'X') ? 16
                                                                                 : 10;
                body = digitsOf(magnitude, base, conversion == 'X');
                // Zero has no digits yet. Without a precision it becomes "0"; with precision 0 it
                // stays empty, so "%.0d" of 0 writes nothing.
                if (precision < 0 && body.empty()) body = "0";
                if (precision >= 0 && body.size() < static_cast<std::size_t>(precision))
                    body.insert(0, static_cast<std::size_t>(precision) - body.size(), '0');
                if (alternate && base == 8 && body.front() != '0') body.insert(0, "0");
                if (alternate && base == 16 && magnitude != 0) prefix = conversion == 'X' ? "0X" : "0x";
                // A precision turns the 0 flag off: -42 under "%06.3d" is "  -042", not "-00042".
                zeros = zeros && precision < 0;
                break;
            }
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A': {
                number = true;
                const double v =
                    longDouble ? static_cast<double>(va_arg(args, long double)) : va_arg(args, double);
                // A precision of -1 passes through and gives formatGeneral's default of 6
                // significant digits.
                body = formatGeneral(v, precision);
                if (conversion >= 'A' && conversion <= 'Z')
                    for (char& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                // The sign moves into the prefix so that zero padding lands after it: -1.5 under
                // "%08g" becomes "-00001.5".
                if (body.front() == '-') {
                    prefix = "-";
                    body.erase(0, 1);
                } else {
                    prefix = plus ? "+" : space ? " " : "";
                }
                // Infinities and NaN are padded with spaces, never zeros.
                zeros = zeros && std::isfinite(v);
                break;
            }
            default:  // not a conversion: written as it stands
                out.put('%');
                out.put(conversion);
                continue;
        }
        // At most one of the three paddings below runs: spaces before the prefix, zeros between
        // prefix and body, or spaces after the body.
        const std::size_t length = prefix.size() + body.size();
        const std::size_t pad = width > length ? width - length : 0;
        if (!left && !(zeros && number)) out.repeat(' ', pad);
        out.put(prefix);
        if (!left && zeros && number) out.repeat('0', pad);
        out.put(body);
        if (left) out.repeat(' ', pad);
    }
    return out.end();
}

}  // namespace prowl
