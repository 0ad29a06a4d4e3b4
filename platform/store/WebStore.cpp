/*
 * Fills the in-memory values from the prefixed browser items once, during construction, and
 * afterwards writes changed keys back as one item each. Odd items are logged and skipped, never
 * deleted.
 */
#include "platform/store/WebStore.h"

#include <charconv>

namespace prowl {

namespace {

// The whole of `text` as a decimal int32 ("-12", "7"); nothing else passes, not even spaces.
std::optional<int> parseValue(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // "12 " stops before the space and "2147483648" sets an error, so both are refused.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

WebStore::WebStore(DevLog& log, std::unique_ptr<ItemStorage> items, std::string prefix)
    : WriteBehindStore(log), items_(std::move(items)), prefix_(std::move(prefix)) {
    load();
}

WebStore::~WebStore() {
    // Must happen in this destructor: once the base class's destructor runs, items_ is gone and a
    // virtual call no longer reaches this persist.
    flushBeforeDestruction();
}

void WebStore::load() {
    const auto items = items_->itemsStartingWith(prefix_);
    if (!items) {
        log().write("store: the browser's storage cannot be read; the game starts without saved progress");
        return;
    }
    for (const auto& [name, text] : *items) {
        // With the prefix "prowl:", the name "prowl:GDPR" yields the key "GDPR".
        const std::string_view key = std::string_view(name).substr(prefix_.size());
        if (!validKey(key)) {
            get(key);  // refused and logged once by the memory store
            continue;
        }
        const std::optional<int> value = parseValue(text);
        if (!value) {
            log().write("store: the browser item \"" + name +
                        "\" is not a whole number; it reads as 0 until the game stores that key again");
            continue;
        }
        loaded(key, *value);
    }
}

std::optional<std::string> WebStore::persist(const Changes& changes) {
    // One refusal does not stop the loop, so the remaining keys are still tried, but it makes the
    // whole call report failure.
    bool refused = false;
    for (const auto& [key, value] : changes)
        if (!items_->write(prefix_ + key, std::to_string(value))) refused = true;
    if (!refused) return std::nullopt;
    return "store: the browser refused to save (storage full or switched off for this site); "
           "values stay in memory until a write succeeds";
}

}  // namespace prowl
