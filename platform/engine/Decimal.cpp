#include "platform/engine/Decimal.h"

// Sections: a big unsigned integer; writing (exact digits, then rounding); reading (a fast path
// for short numbers, else an exact quotient of two big integers).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace prowl {
namespace {

constexpr std::uint32_t kPow10[] = {1,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};

// ---- A big unsigned integer ----------------------------------------------------------------------
// Little-endian 32-bit limbs, no leading zero limb; only what exact conversion needs.
class BigInt {
  public:
    explicit BigInt(std::uint64_t value = 0) {
        for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
    }

    bool isZero() const { return limbs_.empty(); }

    int bitLength() const {
        if (limbs_.empty()) return 0;
        return static_cast<int>(32 * (limbs_.size() - 1) + std::bit_width(limbs_.back()));
    }

    // *this = *this * factor + addend.
    void mulAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t t = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void mulPow10(int n) {
        for (; n >= 9; n -= 9) mulAdd(kPow10[9], 0);
        if (n > 0) mulAdd(kPow10[n], 0);
    }

    void mulPow5(int n) {
        constexpr std::uint32_t kPow5To13 = 1220703125;
        for (; n >= 13; n -= 13) mulAdd(kPow5To13, 0);
        std::uint32_t rest = 1;
        for (; n > 0; --n) rest *= 5;
        mulAdd(rest, 0);
    }

    // Divides by `divisor` (not 0) and returns the remainder.
    std::uint32_t divSmall(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }

    void shiftLeft(int bits) {
        if (limbs_.empty() || bits <= 0) return;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = bits % 32;
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0);
    }

    void shiftRightOne() {
        std::uint32_t carry = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            const std::uint32_t next = limbs_[i] << 31;
            limbs_[i] = (limbs_[i] >> 1) | carry;
            carry = next;
        }
        trim();
    }

    bool lessThan(const BigInt& other) const {
        if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size();
        for (std::size_t i = limbs_.size(); i-- > 0;)
            if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i];
        return false;
    }

    // *this -= other, which is not larger.
    void subtract(const BigInt& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t t =
                std::int64_t{limbs_[i]} - borrow - (i < other.limbs_.size() ? other.limbs_[i] : 0);
            borrow = t < 0 ? 1 : 0;
            if (t < 0) t += std::int64_t{1} << 32;
            limbs_[i] = static_cast<std::uint32_t>(t);
        }
        trim();
    }

    // The decimal digits, most significant first ("0" for zero).
    std::string decimal() const {
        if (limbs_.empty()) return "0";
        BigInt rest = *this;
        std::string reversed;
        while (!rest.isZero()) {
            std::uint32_t chunk = rest.divSmall(kPow10[9]);
            for (int i = 0; i < 9 && (chunk != 0 || !rest.isZero()); ++i, chunk /= 10)
                reversed.push_back(static_cast<char>('0' + chunk % 10));
        }
        return {reversed.rbegin(), reversed.rend()};
    }

  private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

// ---- Writing ------------------------------------------------------------------------------------

// The exact decimal digits of a finite, positive `value` (no leading zeros), and the power of ten
// of the first: value = d.ddd... * 10^exponent.
std::string exactDigits(double value, int& exponent) {
    std::uint64_t bits = 0;  // std::bit_cast, which the browser build's C++ library lacks
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int binary = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        binary = biased - 1075;
    }
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    binary += zeros;
    BigInt n(mantissa);
    int lastDigitPower = 0;
    if (binary >= 0) {
        n.shiftLeft(binary);
    } else {  // m * 2^-k = m * 5^k * 10^-k
        n.mulPow5(-binary);
        lastDigitPower = binary;
    }
    std::string digits = n.decimal();
    exponent = static_cast<int>(digits.size()) - 1 + lastDigitPower;
    return digits;
}

// `digits` rounded to `count` digits, half to even, padded with zeros; a carry out of the first
// digit raises `exponent`.
std::string roundDigits(std::string digits, std::size_t count, int& exponent) {
    if (digits.size() <= count) {
        digits.resize(count, '0');
        return digits;
    }
    const char first = digits[count];
    const bool beyondHalf =
        first > '5' || (first == '5' && digits.find_first_not_of('0', count + 1) != std::string::npos);
    const bool tie = first == '5' && !beyondHalf;
    const bool up = beyondHalf || (tie && (digits[count - 1] - '0') % 2 == 1);
    digits.resize(count);
    if (up) {
        std::size_t i = count;
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    return digits;
}

void cutTrailingZeros(std::string& text) {
    if (text.find('.') == std::string::npos) return;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
}

// ---- Reading ------------------------------------------------------------------------------------

// What reading needs to know of a floating-point type.
struct Binary {
    int mantissaBits;     // with the leading 1: 53, 24
    int lowestUnit;       // the power of two of the smallest subnormal: -1074, -149
    int highestUnit;      // the power of two of the last place of the largest finite: 971, 104
    int fastDigits;       // digits that fit the mantissa exactly: 15, 7
    int fastPower;        // the largest power of ten the type holds exactly: 22, 10
    int overflowDigits;   // a number of this many integer digits or more is beyond the range: 310, 40
    int underflowDigits;  // 10^this and smaller rounds to zero: -325, -46
};
constexpr Binary kDouble{53, -1074, 971, 15, 22, 310, -325};
constexpr Binary kFloat{24, -149, 104, 7, 10, 40, -46};

// Significant digits kept: more than the longest exact decimal of a double (767); the digits
// past them only matter as to whether any is not zero.
constexpr std::size_t kKeptDigits = 800;

struct Scanned {
    std::size_t length = 0;
    bool negative = false;
    std::string digits;      // significant digits, no leading zeros; empty for zero
    std::int64_t power = 0;  // value = digits * 10^power
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

Scanned scan(std::string_view text) {
    Scanned s;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) s.negative = text[i++] == '-';
    bool anyDigit = false, droppedNonZero = false;
    const auto take = [&](char c, bool fraction) {
        anyDigit = true;
        if (s.digits.empty() && c == '0') {
            if (fraction) --s.power;
        } else if (s.digits.size() < kKeptDigits) {
            s.digits.push_back(c);
            if (fraction) --s.power;
        } else {
            droppedNonZero = droppedNonZero || c != '0';
            if (!fraction) ++s.power;
        }
    };
    for (; i < text.size() && isDigit(text[i]); ++i) take(text[i], false);
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i) take(text[i], true);
    if (!anyDigit) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativePower = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativePower = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            std::int64_t power = 0;
            for (; j < text.size() && isDigit(text[j]); ++j)
                power = std::min<std::int64_t>(power * 10 + (text[j] - '0'), 100000000);
            s.power += negativePower ? -power : power;
            i = j;
        }
    }
    if (droppedNonZero) {  // stands for every digit dropped: above the kept ones, below the next
        s.digits.push_back('1');
        --s.power;
    }
    s.length = i;
    return s;
}

// The magnitude of `s` rounded into `type`, as a double (which holds every float exactly).
double convert(const Scanned& s, const Binary& type) {
    if (s.digits.empty()) return 0.0;
    const auto count = static_cast<std::int64_t>(s.digits.size());
    if (count + s.power >= type.overflowDigits) return std::numeric_limits<double>::infinity();
    if (count + s.power <= type.underflowDigits) return 0.0;
    const int power = static_cast<int>(s.power);

    // Short numbers: the digits and the power of ten are exact, so one division or product,
    // which IEEE 754 rounds correctly, is the answer.
    if (count <= type.fastDigits && std::abs(power) <= type.fastPower) {
        std::uint64_t d = 0;
        for (char c : s.digits) d = d * 10 + static_cast<std::uint64_t>(c - '0');
        if (type.mantissaBits == kFloat.mantissaBits) {
            float scale = 1.0f;
            for (int i = 0; i < std::abs(power); ++i) scale *= 10.0f;
            const auto f = static_cast<float>(d);
            return static_cast<double>(power < 0 ? f / scale : f * scale);
        }
        double scale = 1.0;
        for (int i = 0; i < std::abs(power); ++i) scale *= 10.0;
        const auto f = static_cast<double>(d);
        return power < 0 ? f / scale : f * scale;
    }

    // value = top / bottom exactly. With q = floor(value / 2^e) holding mantissaBits + 1 bits
    // (the last one the rounding bit) and the remainder telling whether anything lies below it,
    // the rounding is exact.
    BigInt top, bottom(1);
    for (char c : s.digits) top.mulAdd(10, static_cast<std::uint32_t>(c - '0'));
    if (power >= 0)
        top.mulPow10(power);
    else
        bottom.mulPow10(-power);
    const int p = type.mantissaBits;
    int e = std::max(top.bitLength() - bottom.bitLength() - (p + 1), type.lowestUnit - 1);
    if (e >= 0)
        bottom.shiftLeft(e);
    else
        top.shiftLeft(-e);
    // top / bottom < 2^(p + 2): long division, one bit at a time.
    bottom.shiftLeft(p + 2);
    std::uint64_t q = 0;
    for (int bit = p + 1; bit >= 0; --bit) {
        bottom.shiftRightOne();
        if (!top.lessThan(bottom)) {
            top.subtract(bottom);
            q |= std::uint64_t{1} << bit;
        }
    }
    bool sticky = !top.isZero();
    if (q >> (p + 1) != 0) {
        sticky = sticky || (q & 1) != 0;
        q >>= 1;
        ++e;
    }
    std::uint64_t mantissa = q >> 1;
    int unit = e + 1;
    if ((q & 1) != 0 && (sticky || (mantissa & 1) != 0)) ++mantissa;
    if (mantissa >> p != 0) {
        mantissa >>= 1;
        ++unit;
    }
    if (unit > type.highestUnit) return std::numeric_limits<double>::infinity();
    return std::ldexp(static_cast<double>(mantissa), unit);
}

}  // namespace

std::string formatGeneral(double value, int significant) {
    if (significant < 0) significant = 6;
    if (significant == 0) significant = 1;
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const auto count = static_cast<std::size_t>(significant);
    int exponent = 0;
    const std::string digits = roundDigits(exactDigits(std::abs(value), exponent), count, exponent);
    std::string text = sign;
    if (exponent < -4 || exponent >= significant) {
        text += digits[0];
        text += '.';
        text.append(digits, 1);
        cutTrailingZeros(text);
        text += exponent < 0 ? "e-" : "e+";
        const int power = std::abs(exponent);
        if (power >= 100) text += static_cast<char>('0' + power / 100);
        text += static_cast<char>('0' + power / 10 % 10);
        text += static_cast<char>('0' + power % 10);
    } else if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        text.append(digits, 0, whole);
        text += '.';
        text.append(digits, whole);
        cutTrailingZeros(text);
    } else {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
        cutTrailingZeros(text);
    }
    return text;
}

std::size_t parseDecimal(std::string_view text, double& out) {
    const Scanned s = scan(text);
    if (s.length == 0) return 0;
    const double magnitude = convert(s, kDouble);
    out = s.negative ? -magnitude : magnitude;
    return s.length;
}

std::size_t parseDecimal(std::string_view text, float& out) {
    const Scanned s = scan(text);
    if (s.length == 0) return 0;
    const auto magnitude = static_cast<float>(convert(s, kFloat));
    out = s.negative ? -magnitude : magnitude;
    return s.length;
}

std::string hexDigits(std::uint64_t value, int width) {
    std::string reversed;
    for (; value != 0 || reversed.empty(); value >>= 4) reversed.push_back("0123456789abcdef"[value & 15]);
    if (static_cast<int>(reversed.size()) < width)
        reversed.append(static_cast<std::size_t>(width) - reversed.size(), '0');
    return {reversed.rbegin(), reversed.rend()};
}

}  // namespace prowl
