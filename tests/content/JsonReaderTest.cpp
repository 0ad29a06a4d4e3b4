// The content's quick JSON reader against the library's parser: the same tree, with the same kind
// of every number, for every file the game ships and for texts at the edges of the grammar; every
// text the library refuses, and every one nested too deep, is left to the library.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/JsonReader.h"
#include "platform/content/JsonText.h"
#include "platform/content/OwnedJson.h"

namespace prowl {
namespace {

using json = nlohmann::json;

// nlohmann's == counts 1, 1u and 1.0 as equal; the game does not (a field that takes a whole
// number refuses 1.0, and one past INT32_MAX is read unsigned), so the kinds are compared too.
::testing::AssertionResult sameTree(const json& a, const json& b, const std::string& at = "") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump() << " against "
                                             << b.type_name() << " " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return ::testing::AssertionFailure() << at << ": no " << it.key();
            if (auto r = sameTree(*it, b.at(it.key()), at + "." + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = sameTree(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        // Bit for bit: -0.0 is not 0.0.
        const double x = a.get<double>(), y = b.get<double>();
        if (std::signbit(x) != std::signbit(y) || !(x == y))
            return ::testing::AssertionFailure() << at << ": " << x << " against " << y;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

// What the library makes of `text`: its tree, or the message of its error.
struct Outcome {
    json tree;
    std::string error;
};

template <typename Parse>
Outcome outcomeOf(Parse parse, const std::string& text) {
    try {
        return {parse(text), ""};
    } catch (const json::exception& e) {
        return {json(), e.what()};
    }
}

// The quick reader gives the library's tree or leaves the text to the library; for a text the
// library refuses it always leaves it. Whether it took the text.
bool expectAsTheLibrary(const std::string& text) {
    SCOPED_TRACE("text: " + text);
    const Outcome library = outcomeOf([](const std::string& t) { return parseJson(t); }, text);
    const OwnedJson quick = readJsonText(text, 200);
    if (!library.error.empty()) {
        EXPECT_EQ(quick, nullptr) << "the library says: " << library.error;
    }
    if (quick) {
        EXPECT_TRUE(sameTree(*quick, library.tree));
    }
    return quick != nullptr;
}

TEST(JsonReader, ReadsTheGrammarsEdgesAsTheLibraryDoes) {
    const std::vector<std::string> texts = {
        // values of each kind, alone and nested, with every kind of white space between them
        "{}",
        "[]",
        " \t\r\n{ } ",
        "null",
        "true",
        "false",
        "\"\"",
        R"({"a": [1, -2, 3.5, true, null, "x"]})",
        R"({"a": {"b": {"c": [[], [{}], [[1]]]}}})",
        "[1,2,3]",
        "[ 1 , 2 ]",
        // numbers: unsigned, signed, floating, at and past the ends of 64 bits
        "0",
        "-0",
        "7",
        "-7",
        "0.5",
        "-0.0",
        "1e3",
        "1E+3",
        "2.5e-3",
        "1.0",
        "10",
        "120.250",
        "18446744073709551615",
        "18446744073709551616",
        "9223372036854775807",
        "-9223372036854775808",
        "-9223372036854775809",
        "123456789012345678901234567890",
        "0.1",
        "0.30000000000000004",
        "3.4028234663852886e38",
        "4.9406564584124654e-324",
        "1e-400",
        // strings: the short escapes, and what the library alone reads (\u, UTF-8, a byte order mark)
        R"("a\"b\\c\/d\be\ff\ng\rh\ti")",
        R"("\u00e9\u0041")",
        R"("\ud83d\ude00")",
        "\"caf\xc3\xa9\"",
        "\xef\xbb\xbf{\"a\": 1}",
        // a key given twice keeps its later value
        R"({"a": 1, "a": [2]})",
        R"({"a": {"b": 1}, "a": 3})",
        // malformed: each gives the library's own message
        "",
        " ",
        "{",
        "}",
        "[",
        "[1,]",
        "[,1]",
        "{\"a\":}",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "{a:1}",
        "01",
        "-01",
        "1.",
        ".5",
        "-",
        "+1",
        "1e",
        "1e+",
        "0x10",
        "tru",
        "nul",
        "True",
        "[1 2]",
        "{} x",
        "{}{}",
        "\"a",
        "\"\\x\"",
        "\"a\nb\"",
        "\"\x01\"",
        "\"\\u12\"",
        "\"\xff\"",
        "1e400",
        "-1e400",
        "[1e999]",
        "NaN",
        "Infinity",
    };
    for (const std::string& text : texts) expectAsTheLibrary(text);
}

TEST(JsonReader, ReadsEveryShippedFileAsTheLibraryDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PROWL_SOURCE_DIR "/content")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(entry.path().string());
        // Taken by the quick reader: loading a level reads nothing through the library's parser.
        EXPECT_TRUE(expectAsTheLibrary(text.str()));
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(JsonReader, LeavesTextsNestedDeeperThanItsLimitToTheLibrary) {
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    EXPECT_NE(readJsonText(nested(200), 200), nullptr);
    EXPECT_EQ(readJsonText(nested(201), 200), nullptr);
    EXPECT_EQ(readJsonText(R"({"a": [{"b": 1}]})", 2), nullptr);
    EXPECT_NE(readJsonText(R"({"a": [{"b": 1}]})", 3), nullptr);
}

}  // namespace
}  // namespace prowl
