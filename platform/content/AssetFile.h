#pragma once
// Reading the asset files of content (textures, materials, models, clips, controllers): a value
// of a parsed JSON file that knows where it is, so every fault names the file and the path of the
// value inside it: "<content>/models/prey/goat.json: parts[3].size: expected [x, y, z]".
//
// Asset loaders use it as a cursor: check the keys of an object, step into a member or an array
// entry, read a typed value within its range. Reading never returns a bad value: it throws
// ContentError instead.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/content/Content.h"
#include "platform/engine/Math.h"

namespace prowl {

class AssetValue {
  public:
    // The top value of the file `relativePath` under the content folder, holding the parsed file
    // (which the Content does not keep) for as long as it and the values stepped into from it
    // live; throws ContentError when the file cannot be read or parsed.
    static AssetValue open(Content& content, const std::string& relativePath);
    // `value` must outlive the AssetValue.
    AssetValue(const nlohmann::json& value, std::string file, std::string path);

    // The path of this value inside its file ("parts[3].size"), empty for the top value. Worked
    // out only when asked (a fault's message): a loader steps into thousands of values that are
    // fine.
    std::string path() const;
    // Throws the ContentError "<file>: <path>: <message>".
    [[noreturn]] void fail(const std::string& message) const;

    // Objects. Fails unless this is an object whose keys are all among `allowed`.
    void expectKeys(std::initializer_list<std::string_view> allowed) const;
    bool has(std::string_view key) const;
    // The member `key`; fails when it is missing.
    AssetValue operator[](std::string_view key) const;

    // Arrays. The number of entries; fails unless this is an array of at least `least` and at most
    // `most` entries.
    std::size_t size(std::size_t least = 0, std::size_t most = SIZE_MAX) const;
    AssetValue operator[](std::size_t index) const;

    std::string text() const;
    // A non-empty string.
    std::string name() const;
    bool flag() const;
    // A finite number within lo..hi.
    float number(float lo, float hi) const;
    // A whole number within lo..hi.
    long long whole(long long lo, long long hi) const;
    Vec3 vec3() const;
    // [r, g, b], each 0..1.
    Vec3 color() const;
    // One of `choices`, returned as its index.
    std::size_t choice(std::initializer_list<std::string_view> choices) const;
    // The asset a "kind:id" string names, of T's kind, loaded through `content`; a fault of that
    // asset's own file is reported as a fault of this value.
    template <class T>
    std::shared_ptr<T> asset(Content& content) const {
        auto typed = std::dynamic_pointer_cast<T>(assetOfKind(content, T::kAssetKind));
        if (!typed) fail("\"" + text() + "\" is not a " + std::string(T::kAssetKind));
        return typed;
    }

  private:
    // The member `key` or the entry `index` of `parent`, which outlives it: a loader steps into a
    // value it holds, or into a temporary of the same expression.
    AssetValue(const nlohmann::json& value, const AssetValue& parent, std::string_view key);
    AssetValue(const nlohmann::json& value, const AssetValue& parent, std::size_t index);
    std::shared_ptr<Asset> assetOfKind(Content& content, std::string_view kind) const;

    std::shared_ptr<const nlohmann::json> tree_;  // the parsed file, held by the top value of open()
    const nlohmann::json* value_;
    std::shared_ptr<const std::string> file_;  // shared by every value of the file
    const AssetValue* parent_ = nullptr;       // none for a value made with its path
    std::string_view key_;                     // a member's key (the parsed file's own), or
    std::size_t index_ = 0;                    // an entry's index
    std::string path_;                         // the path of a value made with one
};

}  // namespace prowl
