// The game's own transcendental functions: within one float ulp of the exact value over sweeps of
// the arguments the game uses, and with the C library's results for the special cases.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/PortableMath.h"

namespace prowl {
namespace {

// Whether `got` is the float nearest to `exact` or one of its two neighbours.
bool withinAnUlp(float got, double exact) {
    // The exact value is rounded to float first, then its neighbour on each side is allowed too. A
    // NaN in got equals none of the three, so it counts as a miss.
    const auto nearest = static_cast<float>(exact);
    const float inf = std::numeric_limits<float>::infinity();
    return got == nearest || got == std::nextafter(nearest, inf) || got == std::nextafter(nearest, -inf);
}

TEST(PortableMath, EachFunctionIsWithinAnUlpOverItsRange) {
    struct Case {
        const char* name;
        float (*portable)(float);
        double (*exact)(double);
        float from, to;
    };
    // The ends keep every result finite: exp(88) is about 1.7e38, still under the largest float,
    // while exp(-100) falls among the subnormal floats. The asin and acos sweeps stop at the edges
    // of their domain.
    const Case cases[] = {
        {"sin", portable::sin, [](double x) { return std::sin(x); }, -2000.0f, 2000.0f},
        {"cos", portable::cos, [](double x) { return std::cos(x); }, -2000.0f, 2000.0f},
        {"asin", portable::asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
        {"acos", portable::acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
        {"exp", portable::exp, [](double x) { return std::exp(x); }, -100.0f, 88.0f},
    };
    constexpr int kSteps = 200000;
    for (const Case& c : cases) {
        int misses = 0;
        for (int i = 0; i <= kSteps; ++i) {
            // Both ends are included, since i runs up to kSteps. For sin the points lie 0.02
            // apart.
            const float x = c.from + (c.to - c.from) * static_cast<float>(i) / kSteps;
            // The reference gets the same float widened to double, so rounding of x is not counted
            // as an error. The count rises only on a miss, and just the first three are printed,
            // though the check after the loop sees them all.
            if (!withinAnUlp(c.portable(x), c.exact(static_cast<double>(x))) && ++misses <= 3)
                ADD_FAILURE() << c.name << "(" << x << ") = " << c.portable(x) << ", not "
                              << c.exact(static_cast<double>(x));
        }
        EXPECT_EQ(misses, 0) << c.name;
    }
}

TEST(PortableMath, Atan2AndHypotAreWithinAnUlpRoundTheCircle) {
    for (int i = 0; i < 3600; ++i) {
        const double angle = i * 0.1 * 3.14159265358979323846 / 180.0;
        for (const double radius : {1e-3, 0.7, 1.0, 250.0, 1e6}) {
            // The coordinates are rounded to float before the reference is computed from them, so
            // the comparison uses the point really passed in, not the ideal angle.
            const auto x = static_cast<float>(radius * std::cos(angle)),
                       y = static_cast<float>(radius * std::sin(angle));
            const double exact = std::atan2(static_cast<double>(y), static_cast<double>(x));
            ASSERT_TRUE(withinAnUlp(portable::atan2(y, x), exact)) << "atan2(" << y << ", " << x << ")";
            ASSERT_TRUE(withinAnUlp(portable::hypot(x, y),
                                    std::hypot(static_cast<double>(x), static_cast<double>(y))))
                << "hypot(" << x << ", " << y << ")";
        }
    }
}

TEST(PortableMath, SpecialCasesAreTheCLibrarys) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, inf, -inf};
    for (float y : values)
        for (float x : values) {
            const float want = std::atan2(y, x), got = portable::atan2(y, x);
            EXPECT_EQ(got, want) << "atan2(" << y << ", " << x << ")";
            // Equality treats 0 and -0 as the same, so the sign is checked separately: atan2(-0,
            // 1) is -0, not 0.
            EXPECT_EQ(std::signbit(got), std::signbit(want)) << "atan2(" << y << ", " << x << ")";
        }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(portable::atan2(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(portable::sin(inf)));
    EXPECT_TRUE(std::isnan(portable::cos(nan)));
    EXPECT_TRUE(std::isnan(portable::asin(1.5f)));
    EXPECT_TRUE(std::isnan(portable::acos(-1.0001f)));
    // e^100 is beyond the largest float and e^-200 is below the smallest subnormal, so they give
    // infinity and zero.
    EXPECT_EQ(portable::exp(100.0f), inf);
    EXPECT_EQ(portable::exp(-200.0f), 0.0f);
    EXPECT_EQ(portable::exp(0.0f), 1.0f);
    EXPECT_EQ(portable::sin(0.0f), 0.0f);
    EXPECT_EQ(portable::cos(0.0f), 1.0f);
}

// sincos is the pair sin and cos give, bit for bit, so a caller may take either.
TEST(PortableMath, SincosGivesTheBitsOfSinAndCos) {
    constexpr int kSteps = 100000;
    for (int i = 0; i <= kSteps; ++i) {
        const float x = -2000.0f + 4000.0f * static_cast<float>(i) / kSteps;
        float s = 0.0f, c = 0.0f;
        portable::sincos(x, s, c);
        ASSERT_EQ(s, portable::sin(x)) << x;
        ASSERT_EQ(c, portable::cos(x)) << x;
    }
    float s = 0.0f, c = 0.0f;
    portable::sincos(std::numeric_limits<float>::infinity(), s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c));
    for (const float zero : {0.0f, -0.0f}) {
        portable::sincos(zero, s, c);
        EXPECT_EQ(std::signbit(s), std::signbit(portable::sin(zero))) << "the zero keeps its sign";
        EXPECT_EQ(s, portable::sin(zero));
        EXPECT_EQ(c, portable::cos(zero));
    }
}

// A remainder is exact, so the game's must be the library's to the bit: the times of clips over
// their lengths, angles over a turn, quotients near whole numbers and past 2^24, and the special
// cases.
TEST(PortableMath, FmodIsTheLibrarysToTheBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::pair<float, float>> cases;
    for (const float length : {0.42f, 0.45f, 0.5f, 0.6f, 0.85f, 1.1f, 2.4f, 360.0f, 1e-3f, 7e-40f})
        for (int i = 0; i <= 20000; ++i) {
            const float x = static_cast<float>(i) * 0.016666668f * (length < 1e-2f ? 1e-3f : 1.0f);
            cases.emplace_back(x, length);
            cases.emplace_back(-x, length);
            cases.emplace_back(std::nextafter(static_cast<float>(i) * length, inf), length);
            cases.emplace_back(std::nextafter(static_cast<float>(i) * length, 0.0f), length);
        }
    for (const float big : {1e7f, 3e7f, 1e30f, 3.4e38f}) cases.emplace_back(big, 0.37f);
    // Between one and two of y, where one subtraction does, its ends included, and a y whose double
    // is past the largest float.
    for (const float y : {0.42f, 360.0f, 7e-40f, 2e38f, 3.4e38f})
        for (const float x :
             {y, std::nextafter(y, inf), 1.5f * y, std::nextafter(2.0f * y, 0.0f), 2.0f * y}) {
            cases.emplace_back(x, y);
            cases.emplace_back(-x, y);
            cases.emplace_back(x, -y);
        }
    for (const float x : {0.0f, -0.0f, 1.0f, -1.0f, inf, -inf, nan})
        for (const float y : {0.0f, -0.0f, 0.5f, -0.5f, inf, -inf, nan}) cases.emplace_back(x, y);
    for (const auto& [x, y] : cases) {
        const float want = std::fmod(x, y), got = portable::fmod(x, y);
        if (std::isnan(want)) {
            ASSERT_TRUE(std::isnan(got)) << "fmod(" << x << ", " << y << ")";
            continue;
        }
        ASSERT_EQ(got, want) << "fmod(" << x << ", " << y << ")";
        ASSERT_EQ(std::signbit(got), std::signbit(want)) << "fmod(" << x << ", " << y << ")";
    }
}

}  // namespace
}  // namespace prowl
