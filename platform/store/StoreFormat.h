#pragma once
// The store's file text, apart from the file system:
//
//   prowl-store 1
//   GDPR=1
//   PPOne=3
//   end 5f1c0a2e
//
// A header, one "key=value" line per key (sorted, unique, valid keys, decimal int32), and a last
// line holding the CRC-32 of every byte before it in eight lowercase hex digits. Every line ends in
// '\n'. The checksum is what tells a torn or hand-edited file from a sound one.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace prowl {

using StoreEntries = std::vector<std::pair<std::string, int>>;

// The result of reading a file's text: the entries, or why the text cannot be trusted.
struct ParsedStore {
    StoreEntries entries;  // sorted by key; empty when damaged
    std::string damage;    // empty when the text is sound; otherwise a short reason for the log
};

// The whole file text for `entries`, which must be sorted by key and hold valid keys only.
std::string formatStore(const StoreEntries& entries);
// Reads a whole file text; any deviation from the format above is damage.
ParsedStore parseStore(std::string_view text);
// CRC-32 (the zlib / PNG polynomial) of `bytes`.
std::uint32_t crc32(std::string_view bytes);

}  // namespace prowl
