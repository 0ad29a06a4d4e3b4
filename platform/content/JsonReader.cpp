#include "platform/content/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace prowl {
namespace {

using json = nlohmann::json;

// One pass over the text, building the tree in place. Every member returns false on anything it
// leaves to the library's parser; the tree it was building is then thrown away.
class Reader {
  public:
    Reader(std::string_view text, int maxDepth)
        : at_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    bool document(json& out) {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return at_ == end_;
    }

  private:
    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    bool value(json& out, int depth) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{':
                return object(out, depth + 1);
            case '[':
                return array(out, depth + 1);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                return literal("true", json(true), out);
            case 'f':
                return literal("false", json(false), out);
            case 'n':
                return literal("null", json(nullptr), out);
            default:
                return number(out);
        }
    }

    bool literal(std::string_view word, json&& made, json& out) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        out = std::move(made);
        return true;
    }

    // Members in the library's way: a key given twice keeps the later value.
    bool object(json& out, int depth) {
        if (depth > maxDepth_) return false;
        ++at_;  // {
        out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        skipSpace();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        std::string key;
        for (;;) {
            skipSpace();
            if (at_ == end_ || *at_ != '"') return false;
            key.clear();
            if (!string(key)) return false;
            skipSpace();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            skipSpace();
            // Read into its place in the tree (a key given again is read over the earlier value),
            // so that a tree left half read is only ever the one the caller frees.
            if (!value(members[key], depth)) return false;
            skipSpace();
            if (at_ == end_) return false;
            if (*at_ == '}') {
                ++at_;
                return true;
            }
            if (*at_ != ',') return false;
            ++at_;
        }
    }

    bool array(json& out, int depth) {
        if (depth > maxDepth_) return false;
        ++at_;  // [
        out = json::array();
        auto& elements = out.get_ref<json::array_t&>();
        // Room for a point or a colour at once: most arrays of the content are three or four
        // numbers, which would otherwise grow through one, two and four.
        elements.reserve(4);
        skipSpace();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            skipSpace();
            elements.emplace_back();
            if (!value(elements.back(), depth)) return false;
            skipSpace();
            if (at_ == end_) return false;
            if (*at_ == ']') {
                ++at_;
                return true;
            }
            if (*at_ != ',') return false;
            ++at_;
        }
    }

    // Printable ASCII and the short escapes; a \u escape, a control character or a byte past
    // ASCII (which the library checks as UTF-8) is the library's to read.
    bool string(std::string& out) {
        ++at_;  // "
        for (;;) {
            const char* run = at_;
            while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20 &&
                   static_cast<unsigned char>(*at_) < 0x80)
                ++at_;
            out.append(run, static_cast<std::size_t>(at_ - run));
            if (at_ == end_) return false;
            if (*at_ == '"') {
                ++at_;
                return true;
            }
            if (*at_ != '\\' || end_ - at_ < 2) return false;
            char escaped;
            switch (at_[1]) {
                case '"':
                    escaped = '"';
                    break;
                case '\\':
                    escaped = '\\';
                    break;
                case '/':
                    escaped = '/';
                    break;
                case 'b':
                    escaped = '\b';
                    break;
                case 'f':
                    escaped = '\f';
                    break;
                case 'n':
                    escaped = '\n';
                    break;
                case 'r':
                    escaped = '\r';
                    break;
                case 't':
                    escaped = '\t';
                    break;
                default:
                    return false;
            }
            out.push_back(escaped);
            at_ += 2;
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // A decimal of at most 15 digits and no exponent ("-12.25", "0.35"), which is its digits as a
    // whole number divided by a power of ten, both exact in a double: the one rounding of that
    // division is the correctly rounded value strtod gives. Others are strtod's.
    static std::optional<double> shortDecimal(const char* from, const char* to) {
        static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool negative = *from == '-';
        if (negative) ++from;
        std::uint64_t digits = 0;
        int count = 0, fraction = 0;
        bool point = false;
        for (const char* c = from; c != to; ++c) {
            if (*c == '.') {
                point = true;
                continue;
            }
            if (!isDigit(*c) || ++count > 15) return std::nullopt;
            digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
            if (point) ++fraction;
        }
        const double value = static_cast<double>(digits) / kTens[fraction];
        return negative ? -value : value;
    }

    // JSON's number grammar; a whole number is unsigned, or signed with a minus, as long as it
    // fits, and anything else is a double read by strtod, as the library reads them.
    bool number(json& out) {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_ || !isDigit(*at_)) return false;
        if (*at_ == '0')
            ++at_;
        else
            while (at_ != end_ && isDigit(*at_)) ++at_;
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (at_ == end_ || !isDigit(*at_)) return false;
            while (at_ != end_ && isDigit(*at_)) ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !isDigit(*at_)) return false;
            while (at_ != end_ && isDigit(*at_)) ++at_;
        }
        if (whole) {
            if (negative) {
                std::int64_t n = 0;
                if (std::from_chars(start, at_, n).ec == std::errc()) {
                    out = static_cast<json::number_integer_t>(n);
                    return true;
                }
            } else {
                std::uint64_t n = 0;
                if (std::from_chars(start, at_, n).ec == std::errc()) {
                    out = static_cast<json::number_unsigned_t>(n);
                    return true;
                }
            }
        }
        if (const std::optional<double> exact = shortDecimal(start, at_)) {
            out = static_cast<json::number_float_t>(*exact);
            return true;
        }
        // strtod reads to a terminating zero: the number is copied out of the text first.
        const std::string token(start, at_);
        const double d = std::strtod(token.c_str(), nullptr);
        if (!std::isfinite(d)) return false;  // the library's "number overflow" error
        out = static_cast<json::number_float_t>(d);
        return true;
    }

    const char* at_;
    const char* end_;
    int maxDepth_;
};

}  // namespace

OwnedJson readJsonText(const std::string& text, int maxDepth) {
    // A tree left half read (by a text the library is to read, or by running out of memory) goes
    // as an OwnedJson does, without allocating.
    OwnedJson tree = makeOwnedJson(json());
    if (!Reader(text, maxDepth).document(*tree)) tree.reset();
    return tree;
}

bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace prowl
