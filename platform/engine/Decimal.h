#pragma once
// Decimal numbers read and written the same way, to the bit, in every build. Replays, the control
// line, the options and the content files carry numbers as text, and the desktop game and the
// browser game must read each one as the same float and write each float as the same text. The C
// library's strtod and printf do that natively, but the browser's reach for 128-bit long-double
// arithmetic in software to do it, which is a large part of the page's download. These compute
// exactly, with integers, and round as the C library does: to the nearest, ties to even.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace prowl {

// `value` as printf's "%.*g" writes it with `significant` digits (0 counts as 1, a negative count
// as 6): the exact value rounded to that many digits, in the fixed form when its exponent is
// -4 or more and under the digit count, else as d.ddde+XX, with trailing zeros cut. "inf", "nan".
std::string formatGeneral(double value, int significant = 6);

// The decimal number at the start of `text`: an optional sign, digits with an optional point
// ("12", "-0.5", ".5", "7."), then an optional exponent ("e-3"; an 'e' without digits after it
// is not read). Rounded to the nearest double or float, ties to even, as strtod and strtof round;
// beyond the type's range it reads as infinity or zero with the sign. Returns the number of
// characters read, or 0 when `text` does not start with a number (then `out` is left alone).
// No spaces, hexadecimal, "inf" or "nan": callers that take those say so themselves.
std::size_t parseDecimal(std::string_view text, double& out);
std::size_t parseDecimal(std::string_view text, float& out);

// `value` in lower-case hexadecimal, zero-padded to at least `width` digits ("%0*llx").
std::string hexDigits(std::uint64_t value, int width);

}  // namespace prowl
