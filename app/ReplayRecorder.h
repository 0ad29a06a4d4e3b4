#pragma once
// Records a run as a replay (ReplayFile.h) as it goes: the header when it starts, each input
// event as it reaches the game. The recording is kept in memory (the page saves it on request)
// and, with --record, written to its file line by line, so a run that ends early leaves all it did.
// Kept in memory only, the stick's moves (a thumb or the autopilot moves it on most frames) wait
// as numbers and are written out as lines when the text is asked for, or another event comes.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ReplayFile.h"

namespace prowl {

class ReplayRecorder {
  public:
    // Starts the recording of a run that begins at `start`.
    ReplayRecorder(std::string_view buildId, const RecordedRun& start);
    // Writes the recording to `path` from now on; false when the file cannot be written.
    bool writeTo(const std::string& path);
    void write(std::uint64_t frame, const InputEvent& event);
    // The replay of the run's first `frames` frames: every event so far and the end line.
    std::string replay(std::uint64_t frames) const;
    // Writes the end line to the file; false when some write to it failed.
    bool finish(std::uint64_t frames);

  private:
    struct StickMove {
        std::uint64_t frame;
        Vec2 at;
    };
    // Puts the waiting stick moves' lines into the text, in the order they came.
    void writeOutSticks() const;

    mutable std::string text_;
    mutable std::vector<StickMove> sticks_;  // after the text, not yet in it
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
    bool failed_ = false;
};

}  // namespace prowl
