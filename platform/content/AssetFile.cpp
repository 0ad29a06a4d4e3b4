/*
 * Reads typed values out of a parsed JSON file and turns a misfit into a ContentError that says
 * where the value stands. open() makes the top value, the two operator[] step from there into
 * members and entries, and the readers check type and range before they return. A stepped-into
 * value shares the file name but points at its JSON and its parent without owning either. So a
 * parent must stay alive, and at the same address, while values below it are in use: fail() walks
 * up the parents to spell the path.
 */
#include "platform/content/AssetFile.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Decimal.h"

namespace prowl {

using nlohmann::json;

namespace {

// A number as a person writes it: 0.1, not 0.10000000149011612.
std::string shown(double d) {
    return formatGeneral(d);
}

}  // namespace

AssetValue AssetValue::open(Content& content, const std::string& relativePath) {
    std::shared_ptr<const json> tree = content.readJsonOnce(relativePath);
    AssetValue top(*tree, (content.root() / relativePath).string(), "");
    // The tree is moved in after `top` has taken its address, which is fine because the JSON
    // itself stays put on the heap. Values stepped into do not copy tree_, so `top` has to outlive
    // them.
    top.tree_ = std::move(tree);
    return top;
}

AssetValue::AssetValue(const json& value, std::string file, std::string path)
    : value_(&value), file_(std::make_shared<const std::string>(std::move(file))), path_(std::move(path)) {}

AssetValue::AssetValue(const json& value, const AssetValue& parent, std::string_view key)
    : value_(&value), file_(parent.file_), parent_(&parent), key_(key) {}

AssetValue::AssetValue(const json& value, const AssetValue& parent, std::size_t index)
    : value_(&value), file_(parent.file_), parent_(&parent), index_(index) {}

std::string AssetValue::path() const {
    if (!parent_) return path_;
    std::string above = parent_->path();
    // The kind of the parent's JSON decides whether index_ or key_ is in force. For the size of
    // the fourth part the recursion gives "parts", then "parts[3]", then "parts[3].size"; an empty
    // path above adds no dot.
    if (parent_->value_->is_array()) return above + "[" + std::to_string(index_) + "]";
    return above.empty() ? std::string(key_) : above + "." + std::string(key_);
}

void AssetValue::fail(const std::string& message) const {
    const std::string at = path();
    throw ContentError(*file_ + ": " + (at.empty() ? std::string() : at + ": ") + message);
}

void AssetValue::expectKeys(std::initializer_list<std::string_view> allowed) const {
    if (!value_->is_object()) fail(std::string("expected an object, found ") + value_->type_name());
    for (auto it = value_->begin(); it != value_->end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            AssetValue(*it, *this, it.key()).fail("unknown key '" + it.key() + "'");
}

bool AssetValue::has(std::string_view key) const {
    return value_->is_object() && value_->contains(key);
}

AssetValue AssetValue::operator[](std::string_view key) const {
    if (!value_->is_object()) fail(std::string("expected an object, found ") + value_->type_name());
    auto it = value_->find(key);
    // There is no JSON to point at for a missing member, so this temporary borrows the object's
    // own and serves just to carry the path with `key` at its end. It throws before anything reads
    // it.
    if (it == value_->end()) AssetValue(*value_, *this, key).fail("is missing");
    // Named by the parsed file's own key, which lives as long as the file.
    return AssetValue(*it, *this, std::string_view(it.key()));
}

std::size_t AssetValue::size(std::size_t least, std::size_t most) const {
    if (!value_->is_array()) fail(std::string("expected an array, found ") + value_->type_name());
    if (value_->size() < least) fail("expected at least " + std::to_string(least) + " entries");
    if (value_->size() > most)
        fail("expected at most " + std::to_string(most) + " entries, found " +
             std::to_string(value_->size()));
    return value_->size();
}

AssetValue AssetValue::operator[](std::size_t index) const {
    // Called for its array check alone. The caller keeps `index` below size(): past the end, at()
    // throws the JSON library's out_of_range and not a ContentError.
    size();
    return AssetValue(value_->at(index), *this, index);
}

std::string AssetValue::text() const {
    if (!value_->is_string()) fail(std::string("expected a string, found ") + value_->type_name());
    return value_->get<std::string>();
}

std::string AssetValue::name() const {
    std::string s = text();
    if (s.empty()) fail("expected a name, found an empty string");
    return s;
}

bool AssetValue::flag() const {
    if (!value_->is_boolean()) fail(std::string("expected true or false, found ") + value_->type_name());
    return value_->get<bool>();
}

float AssetValue::number(float lo, float hi) const {
    if (!value_->is_number()) fail(std::string("expected a number, found ") + value_->type_name());
    // Compared as the float it becomes: a key at 0.9 s fits a clip 0.9 s long.
    const double d = value_->get<double>();
    // 0.9f is about 0.89999998, so the double 0.9 would be refused against a limit of 0.9f, while
    // the converted value equals it. A number too large for a float, such as 1e39, is refused by
    // isfinite().
    const auto f = static_cast<float>(d);
    if (!std::isfinite(f) || f < lo || f > hi)
        fail("expected a number from " + shown(static_cast<double>(lo)) + " to " +
             shown(static_cast<double>(hi)) + ", found " + shown(d));
    return f;
}

long long AssetValue::whole(long long lo, long long hi) const {
    if (!value_->is_number_integer()) fail(std::string("expected a whole number, found ") + value_->dump());
    const bool isUnsigned = value_->is_number_unsigned();
    // Clamped before the cast, because 18446744073709551615 cast straight to signed would turn
    // into -1 and could pass a range that includes it. The message prints the JSON itself, so it
    // shows the number as given.
    const long long n =
        isUnsigned ? static_cast<long long>(std::min<std::uint64_t>(value_->get<std::uint64_t>(), INT64_MAX))
                   : value_->get<long long>();
    if (n < lo || n > hi)
        fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", found " +
             value_->dump());
    return n;
}

Vec3 AssetValue::vec3() const {
    if (!value_->is_array() || value_->size() != 3) fail("expected [x, y, z], found " + value_->dump());
    // Stepping through operator[] gives each entry its own path, so a bad y is reported at
    // "position[1]" and not at the whole vector.
    return {(*this)[0].number(-1e6f, 1e6f), (*this)[1].number(-1e6f, 1e6f), (*this)[2].number(-1e6f, 1e6f)};
}

Vec3 AssetValue::color() const {
    if (!value_->is_array() || value_->size() != 3)
        fail("expected a colour [r, g, b], found " + value_->dump());
    return {(*this)[0].number(0.0f, 1.0f), (*this)[1].number(0.0f, 1.0f), (*this)[2].number(0.0f, 1.0f)};
}

std::size_t AssetValue::choice(std::initializer_list<std::string_view> choices) const {
    const std::string s = text();
    const auto it = std::find(choices.begin(), choices.end(), s);
    // The result is a position in the caller's list, so reordering that list changes what the
    // caller gets: with "box", "sphere" the text "sphere" gives 1.
    if (it != choices.end()) return static_cast<std::size_t>(it - choices.begin());
    std::string list;
    for (std::string_view c : choices) list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
    fail("expected one of " + list + ", found \"" + s + "\"");
}

std::shared_ptr<Asset> AssetValue::assetOfKind(Content& content, std::string_view kind) const {
    const std::string s = text();
    const auto colon = s.find(':');
    // Split at the first colon, so the id may hold further colons. The kind must match exactly,
    // and a text without a colon is refused too.
    if (colon == std::string::npos || std::string_view(s).substr(0, colon) != kind)
        fail("expected \"" + std::string(kind) + ":<id>\", found \"" + s + "\"");
    try {
        return content.asset(kind, s.substr(colon + 1));
    } catch (const ContentError& e) {
        fail(e.what());
    }
}

}  // namespace prowl
