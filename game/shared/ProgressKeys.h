#pragma once
// The stored keys of the game: one progress key per (lion, level) slot and the consent key.
// Slot s = 12 x mode + level, 1..48; its key holds s once that level has been won with that lion.
// The keys are spelled as the stored files have them ("PPNinteen" for slot 19).

#include <array>
#include <cstddef>
#include <string_view>

namespace prowl {
class IntStore;
}

namespace prowl::game {

inline constexpr int kLevelCount = 12;
inline constexpr int kModeCount = 4;
inline constexpr int kSlotCount = kLevelCount * kModeCount;
inline constexpr std::string_view kConsentKey = "GDPR";

// The key of progress slot 1..48 (entry 0 is unused).
inline constexpr std::array<std::string_view, kSlotCount + 1> kProgressKeys = {
    "",
    "PPOne",
    "PPTwo",
    "PPThree",
    "PPFour",
    "PPFive",
    "PPSix",
    "PPSeven",
    "PPEight",
    "PPNine",
    "PPTen",
    "PPEleven",
    "PPTwelve",
    "PPThirteen",
    "PPFourteen",
    "PPFifteen",
    "PPSixteen",
    "PPSeventeen",
    "PPEighteen",
    "PPNinteen",
    "PPTwenty",
    "PPTwentyOne",
    "PPTwentyTwo",
    "PPTwentyThree",
    "PPTwentyFour",
    "PPTwentyFive",
    "PPTwentySix",
    "PPTwentySeven",
    "PPTwentyEight",
    "PPTwentyNine",
    "PPThirty",
    "PPThirtyOne",
    "PPThirtyTwo",
    "PPThirtyThree",
    "PPThirtyFour",
    "PPThirtyFive",
    "PPThirtySix",
    "PPThirtySeven",
    "PPThirtyEight",
    "PPThirtyNine",
    "PPForty",
    "PPFortyOne",
    "PPFortyTwo",
    "PPFortyThree",
    "PPFortyFour",
    "PPFortyFive",
    "PPFortySix",
    "PPFortySeven",
    "PPFortyEight",
};

// The key of progress slot 1..48.
constexpr std::string_view progressKey(int slot) {
    return kProgressKeys[static_cast<std::size_t>(slot)];
}

// The progress slot of level 1..12 won with the lion of mode 0..3.
constexpr int progressSlot(int mode, int level) {
    return kLevelCount * mode + level;
}

// Records a win: writes s under the slot's key unless it holds s already, so a win is written
// once and never rewritten, and a value that is no win (a hand edit above s) cannot keep the slot
// from ever being won. `slot` must be 1..48.
void recordWin(IntStore& store, int slot);
// Whether the slot counts as won: its key holds exactly its own number.
bool slotWon(const IntStore& store, int slot);

}  // namespace prowl::game
