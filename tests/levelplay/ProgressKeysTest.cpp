// The stored progress keys and the win record.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/shared/ProgressKeys.h"
#include "platform/store/MemoryStore.h"

using namespace prowl;
using namespace prowl::game;

namespace {

// The English cardinal of 1..48 as capitalised words run together ("TwentyOne").
std::string cardinal(int n) {
    static const std::array<std::string, 20> small = {
        "",         "One",     "Two",     "Three",     "Four",     "Five",    "Six",
        "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
        "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
    static const std::array<std::string, 5> tens = {"", "", "Twenty", "Thirty", "Forty"};
    const auto i = static_cast<std::size_t>(n);
    return i < 20 ? small[i] : tens[i / 10] + small[i % 10];
}

}  // namespace

TEST(ProgressKeys, EachSlotHasTheCardinalKeyExceptNinteen) {
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string expected = slot == 19 ? "PPNinteen" : "PP" + cardinal(slot);
        EXPECT_EQ(progressKey(slot), expected) << "slot " << slot;
    }
}

TEST(ProgressKeys, SlotsRunByLionThenLevel) {
    EXPECT_EQ(progressSlot(0, 1), 1);
    EXPECT_EQ(progressSlot(0, 12), 12);
    EXPECT_EQ(progressSlot(1, 7), 19);
    EXPECT_EQ(progressSlot(2, 1), 25);
    EXPECT_EQ(progressSlot(3, 12), 48);
}

TEST(ProgressKeys, AWinIsWrittenUnlessTheSlotIsWonAlready) {
    struct Case {
        int slot;
        int storedBefore;
        int storedAfter;
        bool won;
    };
    const Case cases[] = {
        {19, 0, 19, true},  // a fresh slot
        {5, 2, 5, true},    // a lower value is overwritten
        {5, 5, 5, true},    // a second win changes nothing
        {5, 7, 5, true},    // a higher value (a hand edit) is no win: the win replaces it
        {5, -3, 5, true},   // and so is a negative one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " holding " + std::to_string(c.storedBefore));
        MemoryStore store;
        if (c.storedBefore != 0) store.set(progressKey(c.slot), c.storedBefore);
        recordWin(store, c.slot);
        EXPECT_EQ(store.get(progressKey(c.slot)), c.storedAfter);
        EXPECT_EQ(slotWon(store, c.slot), c.won);
        EXPECT_EQ(store.entries().size(), 1u) << "no other key is written";
    }
}

TEST(ProgressKeys, AFreshStoreHasNoSlotWon) {
    MemoryStore store;
    for (int slot = 1; slot <= kSlotCount; ++slot) EXPECT_FALSE(slotWon(store, slot));
    EXPECT_EQ(store.get(kConsentKey), 0);
}
