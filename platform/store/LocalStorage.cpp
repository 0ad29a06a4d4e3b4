#include "platform/store/LocalStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/content/JsonText.h"

namespace prowl {

namespace {

// The items under the prefix as a JSON array of [name, text] pairs in memory from malloc, or null
// when localStorage throws (browsers throw on access when the player has switched storage off).
// Keys and values of the store are printable ASCII, so anything else is handed on as a space:
// the item still reads as invalid and is logged, and no odd UTF-16 can break the JSON.
// clang-format off
// JavaScript, which clang-format would garble (it splits !== into != =).
// clang-format off
EM_JS(char*, prowl_local_storage_items, (const char* prefix), {
    try {
        const wanted = UTF8ToString(prefix);
        const plain = (text) => Array.from(text, (c) => (c >= '!' && c <= '~' ? c : ' ')).join("");
        const items = [];
        for (let i = 0; i < localStorage.length; ++i) {
            const name = localStorage.key(i);
            if (name !== null && name.startsWith(wanted)) items.push([plain(name), plain(localStorage.getItem(name))]);
        }
        const json = JSON.stringify(items);
        const size = lengthBytesUTF8(json) + 1;
        const text = _malloc(size);
        stringToUTF8(json, text, size);
        return text;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// JavaScript, which clang-format would garble (it splits !== into != =).
// clang-format off
EM_JS(int, prowl_local_storage_write, (const char* name, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
// clang-format on

}  // namespace

std::optional<ItemStorage::Items> LocalStorage::itemsStartingWith(const std::string& prefix) const {
    const std::unique_ptr<char, decltype(&std::free)> json(prowl_local_storage_items(prefix.c_str()),
                                                           &std::free);
    if (!json) return std::nullopt;
    // Parsed as a std::string, as content files are: one instance of the JSON parser serves both.
    const std::string text(json.get());
    Items items;
    for (const auto& pair : parseJson(text))
        items.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
    return items;
}

bool LocalStorage::write(const std::string& name, const std::string& text) {
    return prowl_local_storage_write(name.c_str(), text.c_str()) != 0;
}

}  // namespace prowl
