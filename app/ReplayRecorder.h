#pragma once
// Writes a run to a replay file as it goes (ReplayFile.h): the header when it opens, each input
// event as it reaches the game, the frame count when the run ends.

#include <cstdint>
#include <fstream>
#include <string>

#include "app/ReplayFile.h"

namespace prowl {

class ReplayRecorder {
  public:
    // False when the file cannot be written.
    bool open(const std::string& path, std::string_view buildId, const RecordedRun& start);
    void write(std::uint64_t frame, const InputEvent& event);
    // Writes the end line; false when some write failed.
    bool finish(std::uint64_t frames);

  private:
    std::ofstream file_;
};

}  // namespace prowl
