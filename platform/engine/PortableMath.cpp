#include "platform/engine/PortableMath.h"

#include <cmath>
#include <limits>

namespace prowl::portable {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// pi/2 in two parts for the reduction of an argument by k quarter turns: the first holds 33
// bits, so k times it is exact for |k| below 2^20, and the second is what the first lacks.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
// ln 2 in two parts, the same way, for exp.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;

// 1 / (n (n - 1)), the factor between two terms of the series below, worked out when the game is
// compiled: a division by it on every call would wait for the one before (a division takes
// several times as long as a multiplication).
constexpr double termFactor(int n) {
    return 1.0 / static_cast<double>(n * (n - 1));
}

// sin r and cos r for |r| <= pi/4 (a little more is fine): their Taylor series to r^17 and
// r^18 by Horner's rule, whose next terms are below 1e-17.
double sinSeries(double r) {
    const double r2 = r * r;
    double sum = 1.0;
    for (int n = 17; n >= 3; n -= 2) sum = 1.0 - r2 * termFactor(n) * sum;
    return r * sum;
}
double cosSeries(double r) {
    const double r2 = r * r;
    double sum = 1.0;
    for (int n = 18; n >= 2; n -= 2) sum = 1.0 - r2 * termFactor(n) * sum;
    return sum;
}

// `x` as k quarter turns and what is left, |left| <= pi/4 or a hair more (k is picked by a
// multiplication, so an x half way between two quarter turns may take either: both series hold
// there).
double reduce(double x, long long& quarter) {
    const double k = std::floor(x * (1.0 / kHalfPi) + 0.5);
    quarter = static_cast<long long>(k);
    return (x - k * kHalfPiHigh) - k * kHalfPiLow;
}

// atan t for t >= 0: t taken into 0..1 by atan t = pi/2 - atan(1/t), then halved twice by
// atan t = 2 atan(t / (1 + sqrt(1 + t^2))) to at most tan(pi/16), where 12 terms of the series
// leave an error below 1e-17.
double atanOfPositive(double t) {
    const bool inverted = t > 1.0;
    if (inverted) t = 1.0 / t;
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double sum = 0.0;
    for (int n = 23; n >= 1; n -= 2) sum = 1.0 / static_cast<double>(n) - t2 * sum;
    const double angle = 4.0 * t * sum;
    return inverted ? kHalfPi - angle : angle;
}

double atan2d(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(y)) return std::copysign(std::isinf(x) ? (x > 0.0 ? kPi / 4 : 3 * kPi / 4) : kHalfPi, y);
    if (std::isinf(x)) return std::copysign(x > 0.0 ? 0.0 : kPi, y);
    if (y == 0.0) return std::copysign(std::signbit(x) ? kPi : 0.0, y);
    if (x == 0.0) return std::copysign(kHalfPi, y);
    double angle = atanOfPositive(std::abs(y) / std::abs(x));
    if (x < 0.0) angle = kPi - angle;
    return std::copysign(angle, y);
}

}  // namespace

float sin(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    long long quarter = 0;
    const double r = reduce(static_cast<double>(radians), quarter);
    switch (quarter & 3) {
        case 0:
            return static_cast<float>(sinSeries(r));
        case 1:
            return static_cast<float>(cosSeries(r));
        case 2:
            return static_cast<float>(-sinSeries(r));
        default:
            return static_cast<float>(-cosSeries(r));
    }
}

float cos(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    long long quarter = 0;
    const double r = reduce(static_cast<double>(radians), quarter);
    switch (quarter & 3) {
        case 0:
            return static_cast<float>(cosSeries(r));
        case 1:
            return static_cast<float>(-sinSeries(r));
        case 2:
            return static_cast<float>(-cosSeries(r));
        default:
            return static_cast<float>(sinSeries(r));
    }
}

void sincos(float radians, float& sine, float& cosine) {
    if (!std::isfinite(radians)) {
        sine = cosine = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    // No turn at all, as the pitch and roll of a heading mostly are: the series give the zero
    // back with its sign, and 1.
    if (radians == 0.0f) {
        sine = radians;
        cosine = 1.0f;
        return;
    }
    long long quarter = 0;
    const double r = reduce(static_cast<double>(radians), quarter);
    const double s = sinSeries(r), c = cosSeries(r);
    switch (quarter & 3) {
        case 0:
            sine = static_cast<float>(s), cosine = static_cast<float>(c);
            return;
        case 1:
            sine = static_cast<float>(c), cosine = static_cast<float>(-s);
            return;
        case 2:
            sine = static_cast<float>(-s), cosine = static_cast<float>(-c);
            return;
        default:
            sine = static_cast<float>(-c), cosine = static_cast<float>(s);
            return;
    }
}

float atan2(float y, float x) {
    return static_cast<float>(atan2d(static_cast<double>(y), static_cast<double>(x)));
}

float asin(float x) {
    if (!(std::abs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const auto d = static_cast<double>(x);
    return static_cast<float>(atan2d(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float acos(float x) {
    if (!(std::abs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const auto d = static_cast<double>(x);
    return static_cast<float>(atan2d(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float exp(float x) {
    if (std::isnan(x)) return x;
    if (x > 89.0f) return std::numeric_limits<float>::infinity();
    if (x < -104.0f) return 0.0f;
    const auto d = static_cast<double>(x);
    const double k = std::floor(d / kLn2High + 0.5);
    const double r = (d - k * kLn2High) - k * kLn2Low;  // |r| <= ln 2 / 2 or a hair more
    // The Taylor series of e^r to r^13: the next term is below 1e-17 of the sum.
    double sum = 1.0;
    for (int n = 13; n >= 1; --n) sum = 1.0 + r * sum / static_cast<double>(n);
    return static_cast<float>(std::ldexp(sum, static_cast<int>(k)));
}

float fmod(float x, float y) {
    const float a = std::abs(x), b = std::abs(y);
    if (a < b) return x;  // -0 and all: as the library leaves it
    // Within two of y (an angle of less than two turns, the most common case): one subtraction,
    // exact there, and x's sign (a whole turn leaves -0 of -360).
    if (a < 2.0f * b) return std::copysign(a - b, x);
    // Finite, and a quotient below 2^24: q b then fits in 48 bits and a - q b, a multiple of b's
    // last bit below 2b, in 25, so both are exact in a double, whichever way the quotient rounded.
    if (!(std::isfinite(a) && b > 0.0f && a < b * 16777216.0f)) return std::fmod(x, y);
    const auto ad = static_cast<double>(a), bd = static_cast<double>(b);
    double r = ad - std::floor(ad / bd) * bd;
    if (r < 0.0) r += bd;
    if (r >= bd) r -= bd;
    return std::copysign(static_cast<float>(r), x);
}

float hypot(float x, float y) {
    const auto dx = static_cast<double>(x),
               dy = static_cast<double>(y);  // a float's square is exact in a double, and far from its limits
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace prowl::portable
