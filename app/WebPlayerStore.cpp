// The browser keeps the player's progress in localStorage, one item per key.

#include "app/PlayerStore.h"
#include "platform/store/LocalStorage.h"

namespace prowl {

std::unique_ptr<IntStore> makePlayerStore(DevLog& log, const std::string& path) {
    if (!path.empty())
        log.write("store: the browser keeps progress in localStorage; --store " + path + " is not used");
    return std::make_unique<WebStore>(log, std::make_unique<LocalStorage>());
}

}  // namespace prowl
