#include "game/shared/ProgressKeys.h"

#include "platform/store/IntStore.h"

namespace prowl::game {

void recordWin(IntStore& store, int slot) {
    if (slot < 1 || slot > kSlotCount) return;
    const std::string_view key = progressKey(slot);
    // Any other value (a hand edit above the slot's number, too) is not a win, so it is replaced.
    if (store.get(key) != slot) store.set(key, slot);
}

bool slotWon(const IntStore& store, int slot) {
    if (slot < 1 || slot > kSlotCount) return false;
    return store.get(progressKey(slot)) == slot;
}

}  // namespace prowl::game
