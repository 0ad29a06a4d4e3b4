// Native builds keep the player's progress in a file.

#include "app/PlayerStore.h"
#include "platform/store/FileStore.h"

namespace prowl {

std::unique_ptr<IntStore> makePlayerStore(DevLog& log, const std::string& path) {
    return std::make_unique<FileStore>(log,
                                       path.empty() ? FileStore::defaultPath() : std::filesystem::path(path));
}

}  // namespace prowl
