#pragma once
// Keeps the replay of the game so far (ReplayFile.h's format) where the player can take it, for
// a bug report or to watch again: a download in the browser, a file in the game's data folder on
// a desktop. A host that keeps no replay of its run (an autopilot's, a scene file's, a store kept
// in memory) provides none.

#include <string>
#include <string_view>

namespace prowl {

class ReplaySaver {
  public:
    static constexpr std::string_view kServiceName = "ReplaySaver";  // as the engine names it
    virtual ~ReplaySaver() = default;
    // Saves the replay of every frame so far, this one included; returns where it went (a file's
    // path, a download's name), or empty with what failed, for the developer log, in `failure`.
    virtual std::string saveReplay(std::string& failure) = 0;
};

}  // namespace prowl
