#pragma once
// The player's own store on this platform: the save file on a desktop, localStorage in the
// browser. One file per backend (FilePlayerStore.cpp, WebPlayerStore.cpp), chosen by CMake.

#include <memory>
#include <string>

#include "platform/engine/DevLog.h"
#include "platform/store/IntStore.h"

namespace prowl {

// The store at `path` (--store), or the platform's usual place when it is empty. `log` gets the
// store's lines and must outlive it.
std::unique_ptr<IntStore> makePlayerStore(DevLog& log, const std::string& path);

}  // namespace prowl
