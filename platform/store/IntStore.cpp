#include "platform/store/IntStore.h"

#include <algorithm>

namespace prowl {

bool IntStore::validKey(std::string_view key) {
    // Printable ASCII only, so a key can never break a "key=value" line nor the file's encoding.
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > ' ' && byte < 0x7f && c != '=';
    });
}

}  // namespace prowl
