#pragma once
// Where the pause screen's SAVE REPLAY puts the replay of the game so far: a download in the
// browser, a file in the game's data folder beside the save file on a desktop. One file per
// backend (FileReplaySaver.cpp, WebReplaySaver.cpp), chosen by CMake.

#include <memory>

#include "app/App.h"
#include "app/ReplayRecorder.h"
#include "platform/services/ReplaySaver.h"

namespace prowl {

// The saver of `app`'s replay, which `recorder` keeps; nullptr when this run has nowhere to save
// it (a desktop run whose store is kept in memory). Both must outlive it.
std::unique_ptr<ReplaySaver> makeReplaySaver(const App& app, const ReplayRecorder& recorder);

}  // namespace prowl
