#include "app/ReplayRecorder.h"

namespace prowl {

bool ReplayRecorder::open(const std::string& path, std::string_view buildId, const RecordedRun& start) {
    file_.open(path, std::ios::binary | std::ios::trunc);
    file_ << replayHeader(buildId, start);
    return static_cast<bool>(file_);
}

void ReplayRecorder::write(std::uint64_t frame, const InputEvent& event) {
    file_ << replayLine({frame, event});
}

bool ReplayRecorder::finish(std::uint64_t frames) {
    file_ << replayEnd(frames);
    file_.flush();
    return static_cast<bool>(file_);
}

}  // namespace prowl
