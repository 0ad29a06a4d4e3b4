// The game's own decimal reading and writing against the C library's (glibc's, exact): the same
// text for every double and precision, the same double or float, to the bit, for every text, and
// the same number of characters read.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "platform/engine/Decimal.h"

namespace prowl {
namespace {

// Checks formatGeneral, parseDecimal and hexDigits against snprintf, strtod and strtof, which
// supply nearly all the expected answers. Each direction gets a table of hard cases and then
// random bit patterns from a fixed seed, so a failure comes back on the next run. Writing is
// compared as text; reading is compared by the bits of the value and the count of characters used.
// Text that parseDecimal must refuse has its own test, because strtod accepts some of it.
std::string printed(double value, int significant) {
    char text[1200];
    // A negative precision passed through the star counts as none given, so -1 prints six digits;
    // 0 counts as 1.
    std::snprintf(text, sizeof text, "%.*g", significant, value);
    return text;
}

// The bits of strtod's and parseDecimal's answers to `text`, and how many characters each read.
void expectReadAsStrtod(const std::string& text) {
    char* end = nullptr;
    const double expected = std::strtod(text.c_str(), &end);
    double got = 12345;
    const std::size_t length = parseDecimal(text, got);
    EXPECT_EQ(length, static_cast<std::size_t>(end - text.c_str())) << text;
    // Where nothing is read, strtod answers 0 but parseDecimal leaves its output alone, so the
    // values are compared only after a successful read.
    if (length > 0) {
        // Bits rather than ==, which would take -0.0 for 0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
            << text << " read as " << printed(got, 17) << ", strtod " << printed(expected, 17);
    }

    // The expected float comes from strtof, not from narrowing the double: a text rounded first to
    // a double and then to a float can land on the wrong neighbour when the double falls halfway
    // between two floats.
    const float expectedFloat = std::strtof(text.c_str(), &end);
    float gotFloat = 12345;
    EXPECT_EQ(parseDecimal(text, gotFloat), static_cast<std::size_t>(end - text.c_str())) << text;
    if (length > 0) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(gotFloat), std::bit_cast<std::uint32_t>(expectedFloat))
            << text << " read as float";
    }
}

TEST(Decimal, WritesEveryNumberAsPrintfDoes) {
    // Ties and changes of notation: 2.5 at one digit gives 2, the even neighbour, while 999999.5
    // at six digits rounds up to 1000000 and so turns into 1e+06. 1e-4 prints as 0.0001 but 1e-5
    // as 1e-05.
    const double awkward[] = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.1,
        0.5,
        1.5,
        2.5,
        0.25,
        0.35,
        0.125,
        100,
        1e-4,
        1e-5,
        0.000123456,
        123456,
        1234567,
        999999.5,
        9.9999995,
        99.5,
        0.95,
        1e15,
        1e16,
        1e21,
        1e22,
        1e23,
        1e100,
        1e-300,
        123456789012345678.0,
        static_cast<double>(0.1f),
        static_cast<double>(1.0f / 3),
        static_cast<double>(16777217.0f),
        1.0 / 3,
        2.0 / 3,
        DBL_MAX,
        -DBL_MAX,
        DBL_MIN,
        DBL_TRUE_MIN,
        2.2250738585072009e-308,
        static_cast<double>(FLT_MAX),
        static_cast<double>(FLT_TRUE_MIN),
        5e-324,
        0.3,
        1e-7,
        4.35,
        8.5,
        0.0005,
        5e-5,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
    };
    const int precisions[] = {-1, 0, 1, 2, 3, 6, 9, 15, 16, 17, 20, 40};
    for (double value : awkward)
        for (int significant : precisions)
            EXPECT_EQ(formatGeneral(value, significant), printed(value, significant))
                << "%." << significant << "g of " << printed(value, 17);

    // Any bits at all, and the floats the game's replays hold.
    std::mt19937_64 random(0x5eed);
    for (int i = 0; i < 5000; ++i) {
        const double value = std::bit_cast<double>(random());
        // Takes the low 32 bits of a new draw as a float; widening it to double is exact, so its
        // digits are still the float's own.
        const auto single = static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
        for (int significant : {1, 6, 9, 17}) {
            EXPECT_EQ(formatGeneral(value, significant), printed(value, significant)) << printed(value, 17);
            EXPECT_EQ(formatGeneral(single, significant), printed(single, significant))
                << printed(single, 17);
        }
    }
}

TEST(Decimal, ReadsEveryNumberAsStrtodDoes) {
    // An unfinished exponent is not part of the number: "1e+" reads one character, and "1.5e+3x"
    // reads six. 9007199254740993 lies halfway between two doubles and goes to the even one,
    // ending in 992; the same number with a 1 far behind the point must go up to 994.
    const char* awkward[] = {
        "0",
        "-0",
        "1",
        "-1",
        "+1",
        "0.1",
        "1e23",
        "8.5",
        ".5",
        "7.",
        "-.5e-3",
        "00000.000001e0",
        "1e",
        "1e+",
        "1e-x",
        "1.5e+3x",
        "12abc",
        "1_000",
        "123.456e-2",
        "0e999999999",
        "1e999999999",
        "1e-999999999",
        "1e309",
        "1e-400",
        // At and about the ends of double's range, and the halves between neighbours.
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "2.2250738585072014e-308",
        "4.9406564584124654e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "9007199254740993",
        "9007199254740995",
        "9007199254740993.0000000000000000001",
        "9007199254740992.9999999999999999999",
        "0.1000000000000000055511151231257827",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.00000000000000011102230246251565404236316680908203124",
        "1.00000000000000011102230246251565404236316680908203126",
        // And of float's.
        "16777217",
        "16777219",
        "16777217.000001",
        "1.17549435e-38",
        "1.17549429e-38",
        "1.4e-45",
        "7.006492e-46",
        "7.0064923e-46",
        "3.4028235e38",
        "3.40282357e38",
        "3.4028236e38",
        "0.333333343",
        "0.100000001490116119384765625",
        "0.100000001490116119384765624",
        "0.100000001490116119384765626",
    };
    for (const char* text : awkward) expectReadAsStrtod(text);

    // More digits than are kept: the halfway point between 1 and the double after it, then a 1
    // far beyond the kept digits, which rounds it up.
    std::string longTie = "1.00000000000000011102230246251565404236316680908203125";
    // Zeros alone leave the tie, which goes to the even neighbour, 1.
    expectReadAsStrtod(longTie + std::string(900, '0'));
    expectReadAsStrtod(longTie + std::string(900, '0') + "1");
    // The digits alone are beyond double's range, but the exponent brings the value back to about
    // 1e300, so neither part can be judged by itself. The next text is the reverse: 400 zeros and
    // a 1 after the point, times 1e400, is 0.1.
    expectReadAsStrtod(std::string(400, '9') + "e-100");
    expectReadAsStrtod("0." + std::string(400, '0') + "1e400");

    // What printf writes of any double or float, at the game's precisions, and made-up digits.
    std::mt19937_64 random(0x5eed);
    for (int i = 0; i < 5000; ++i) {
        const double value = std::bit_cast<double>(random());
        // Infinities and NaNs are left out: strtod reads "inf" and "nan", parseDecimal does not.
        if (std::isfinite(value))
            for (int significant : {6, 9, 15, 17}) expectReadAsStrtod(printed(value, significant));
        const auto single = static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
        if (std::isfinite(single)) expectReadAsStrtod(printed(single, 9));
        // Up to 17 digits, with the point put before any one of them, so it can come first but not
        // last. The exponent runs from -350 to 349, past both ends of double's range.
        std::string digits = std::to_string(random() % 100000000000000000ull);
        digits.insert(random() % digits.size(), ".");
        expectReadAsStrtod(digits + "e" + std::to_string(static_cast<int>(random() % 700) - 350));
    }
}

TEST(Decimal, ReadsNothingThatIsNotANumber) {
    // strtod would skip the space in " 1" and read "inf" and "nan", so the expected answers are
    // stated here: no characters read, and the 42 already in the output untouched.
    for (const char* text : {"", "-", "+", ".", "-.", "e5", ".e5", "abc", " 1", "inf", "nan", "--1"}) {
        double value = 42;
        float single = 42;
        EXPECT_EQ(parseDecimal(text, value), 0u) << text;
        EXPECT_EQ(parseDecimal(text, single), 0u) << text;
        EXPECT_EQ(value, 42) << text;
        EXPECT_EQ(single, 42) << text;
    }
}

TEST(Decimal, WritesHexadecimalAsPrintfDoes) {
    const std::uint64_t values[] = {0, 1, 0xab, 0x1234, 0xdeadbeef, 0xffffffffffffffff};
    for (std::uint64_t value : values)
        for (int width : {0, 2, 4, 8, 16}) {
            char text[32];
            // The width is a minimum filled with zeros, not a cut: 0x1234 is 1234 at width 2 and
            // 00001234 at width 8. Zero at width 0 still writes one digit.
            std::snprintf(text, sizeof text, "%0*llx", width, static_cast<unsigned long long>(value));
            EXPECT_EQ(hexDigits(value, width), text);
        }
}

}  // namespace
}  // namespace prowl
