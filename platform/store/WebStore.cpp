#include "platform/store/WebStore.h"

#include <charconv>

namespace prowl {

namespace {

// The whole of `text` as a decimal int32 ("-12", "7"); nothing else passes, not even spaces.
std::optional<int> parseValue(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

WebStore::WebStore(DevLog& log, std::unique_ptr<ItemStorage> items, std::string prefix)
    : log_(log), items_(std::move(items)), prefix_(std::move(prefix)), values_(log) {
    load();
}

WebStore::~WebStore() {
    try {
        flush();
    } catch (...) {
        // Out of memory while shutting down: the values written at the last frame are what remains.
    }
}

std::optional<int> WebStore::find(std::string_view key) const {
    return values_.find(key);
}

int WebStore::get(std::string_view key) const {
    return values_.get(key);
}

void WebStore::set(std::string_view key, int value) {
    values_.set(key, value);
}

std::vector<std::pair<std::string, int>> WebStore::entries() const {
    return values_.entries();
}

void WebStore::flush() {
    if (values_.revision() != writtenRevision_) save();
}

void WebStore::endOfFrame() {
    // Compared with the last attempt, not the last success: a browser that refuses is asked again
    // at the next change, not on every frame.
    if (values_.revision() != attemptedRevision_) save();
}

void WebStore::load() {
    const auto items = items_->itemsStartingWith(prefix_);
    if (!items) {
        log_.write("store: the browser's storage cannot be read; the game starts without saved progress");
        return;
    }
    for (const auto& [name, text] : *items) {
        const std::string_view key = std::string_view(name).substr(prefix_.size());
        if (!validKey(key)) {
            values_.set(key, 0);  // refused and logged once by the memory store
            continue;
        }
        const std::optional<int> value = parseValue(text);
        if (!value) {
            log_.write("store: the browser item \"" + name +
                       "\" is not a whole number; it reads as 0 until the game stores that key again");
            continue;
        }
        values_.set(key, *value);
        written_[std::string(key)] = *value;
    }
    writtenRevision_ = attemptedRevision_ = values_.revision();  // the browser already holds them
}

void WebStore::save() {
    attemptedRevision_ = values_.revision();
    bool refused = false;
    for (const auto& [key, value] : values_.entries()) {
        const auto held = written_.find(key);
        if (held != written_.end() && held->second == value) continue;
        if (items_->write(prefix_ + key, std::to_string(value)))
            written_[key] = value;
        else
            refused = true;
    }
    if (!refused) {
        writtenRevision_ = attemptedRevision_;
        failing_ = false;
        return;
    }
    if (!failing_)
        log_.write(
            "store: the browser refused to save (storage full or switched off for this site); "
            "values stay in memory until a write succeeds");
    failing_ = true;
}

}  // namespace prowl
