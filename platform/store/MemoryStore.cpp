#include "platform/store/MemoryStore.h"

#include "platform/engine/Decimal.h"

namespace prowl {

namespace {

// The key in quotes, with unprintable bytes as \xNN so the log line stays one readable line.
std::string quoted(std::string_view key) {
    std::string out = "\"";
    for (char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= ' ' && byte < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            out += "\\x" + hexDigits(byte, 2);
        }
    }
    return out + "\"";
}

}  // namespace

MemoryStore::MemoryStore(DevLog& log) : log_(&log) {}

std::optional<int> MemoryStore::find(std::string_view key) const {
    if (!accept(key)) return std::nullopt;
    const auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<int>(it->second);
}

int MemoryStore::get(std::string_view key) const {
    if (!accept(key)) return 0;
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemoryStore::set(std::string_view key, int value) {
    if (!accept(key)) return;
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (it->second != value) {
        it->second = value;
    } else {
        return;
    }
    ++revision_;
}

std::vector<std::pair<std::string, int>> MemoryStore::entries() const {
    return {values_.begin(), values_.end()};
}

bool MemoryStore::accept(std::string_view key) const {
    if (validKey(key)) return true;
    // Once per key: a bad key in the game's table would otherwise fill the log every frame.
    if (rejected_.emplace(key).second)
        log_->write("store: ignored the key " + quoted(key) +
                    " (keys are printable ASCII without spaces or '=')");
    return false;
}

}  // namespace prowl
