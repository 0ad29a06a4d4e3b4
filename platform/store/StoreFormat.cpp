/*
 * Turns store entries into checksummed text and back. Parsing starts at the end: it isolates the
 * last line, checks its CRC-32 against the bytes before it, and only then reads the header and the
 * entries. The first deviation ends the parse with a reason and no entries, so a caller never
 * receives part of a file.
 */
#include "platform/store/StoreFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "platform/store/IntStore.h"

namespace prowl {

namespace {

constexpr std::string_view kHeader = "prowl-store 1\n";
constexpr std::string_view kChecksumPrefix = "end ";
constexpr std::size_t kChecksumDigits = 8;

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // This is the bit-reversed form of the polynomial, hence the right shifts: each round
        // drops the low bit and XORs the polynomial in when that bit was 1.
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto kCrcTable = makeCrcTable();

ParsedStore damaged(std::string reason) {
    return {{}, std::move(reason)};
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xffffffffu;
    // One lookup replaces eight bit rounds: the low byte of the running value, mixed with the
    // input byte, picks the entry.
    for (char b : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(b)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::string formatStore(const StoreEntries& entries) {
    std::string text(kHeader);
    for (const auto& [key, value] : entries) text += key + "=" + std::to_string(value) + "\n";
    char checksum[kChecksumDigits + 1];
    // Zero padding keeps the checksum at eight digits, the exact length parseStore demands; the
    // array's ninth char holds the terminator.
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(crc32(text)));
    return text + std::string(kChecksumPrefix) + checksum + "\n";
}

ParsedStore parseStore(std::string_view text) {
    if (text.empty()) return damaged("the file is empty");
    if (text.back() != '\n') return damaged("the last line is cut off");

    // The checksum line is the last one; it covers every byte before it.
    const std::string_view body = text.substr(0, text.size() - 1);
    const std::size_t lastStart = body.rfind('\n') + 1;  // npos + 1 is 0: a single line
    const std::string_view covered = text.substr(0, lastStart);
    const std::string_view last = body.substr(lastStart);
    if (!last.starts_with(kChecksumPrefix) || last.size() != kChecksumPrefix.size() + kChecksumDigits)
        return damaged("no checksum line");
    const std::string_view digits = last.substr(kChecksumPrefix.size());
    std::uint32_t stored = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), stored, 16);
    // from_chars stops at the first character that is not a hex digit, so the end must be compared
    // as well.
    if (ec != std::errc() || end != digits.data() + digits.size()) return damaged("no checksum line");
    if (crc32(covered) != stored) return damaged("checksum mismatch");

    // Checked after the checksum, so this reason means an intact text with a different first line,
    // not a corrupted header.
    if (!covered.starts_with(kHeader)) return damaged("unknown header");
    ParsedStore parsed;
    std::string_view rest = covered.substr(kHeader.size());
    for (int lineNumber = 2; !rest.empty(); ++lineNumber) {
        const std::size_t newline = rest.find('\n');  // always found: `covered` ends in '\n'
        const std::string_view line = rest.substr(0, newline);
        rest.remove_prefix(newline + 1);
        const std::string where = " on line " + std::to_string(lineNumber);

        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !IntStore::validKey(line.substr(0, equals)))
            return damaged("bad line" + where);
        // Only the first '=' splits the line; in "a=1=2" the number part is "1=2", which fails
        // below because parsing stops at the second '='.
        const std::string_view number = line.substr(equals + 1);
        int value = 0;
        const auto [valueEnd, valueError] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        if (valueError == std::errc::result_out_of_range) return damaged("value out of int32 range" + where);
        if (number.empty() || valueError != std::errc() || valueEnd != number.data() + number.size())
            return damaged("bad value" + where);
        parsed.entries.emplace_back(std::string(line.substr(0, equals)), value);
    }

    // Sorting puts equal keys side by side, which adjacent_find needs, and gives the result its
    // promised order even if the lines were not sorted.
    std::sort(parsed.entries.begin(), parsed.entries.end());
    const auto twice = std::adjacent_find(parsed.entries.begin(), parsed.entries.end(),
                                          [](const auto& a, const auto& b) { return a.first == b.first; });
    if (twice != parsed.entries.end()) return damaged("the key " + twice->first + " appears twice");
    return parsed;
}

}  // namespace prowl
