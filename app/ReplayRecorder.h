#pragma once
// Records a run as a replay (ReplayFile.h) as it goes: the header when it starts, each input
// event as it reaches the game. The recording is kept in memory (the page saves it on request)
// and, with --record, written to its file line by line, so a run that ends early leaves all it did.
// Kept in memory only, the events (the stick's moves on most frames, a thumb's or the autopilot's)
// wait as numbers and are written out as lines only when the text is asked for; a gamepad's poll
// or a new screen, which hold more, are written out at once.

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
    // An event whose line holds no more than its kind, a name, a pointer and a point.
    struct Waiting {
        std::uint64_t frame;
        InputEvent::Kind kind;
        int pointer;
        Vec2 at;
        std::size_t name;  // in names_
    };
    // Puts the waiting events' lines into the text, in the order they came.
    void writeOutWaiting() const;

    mutable std::string text_;
    mutable std::vector<Waiting> waiting_;  // after the text, not yet in it
    // The waiting events' names, the first none; a name given again in a row is kept once.
    mutable std::vector<std::string> names_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
    bool failed_ = false;
};

}  // namespace prowl
