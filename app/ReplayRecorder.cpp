#include "app/ReplayRecorder.h"

namespace prowl {

ReplayRecorder::ReplayRecorder(std::string_view buildId, const RecordedRun& start)
    : text_(replayHeader(buildId, start)) {}

bool ReplayRecorder::writeTo(const std::string& path) {
    writeOutSticks();
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (!file_) return false;
    failed_ = std::fwrite(text_.data(), 1, text_.size(), file_.get()) != text_.size();
    return !failed_;
}

void ReplayRecorder::writeOutSticks() const {
    for (const StickMove& move : sticks_)
        text_ += replayLine({move.frame, {.kind = InputEvent::Kind::Stick, .at = move.at}});
    sticks_.clear();
}

std::string ReplayRecorder::replay(std::uint64_t frames) const {
    writeOutSticks();
    return text_ + replayEnd(frames);
}

void ReplayRecorder::write(std::uint64_t frame, const InputEvent& event) {
    // A stick event's line holds its kind and its two axes alone (ReplayFile.cpp).
    if (!file_ && event.kind == InputEvent::Kind::Stick) {
        sticks_.push_back({frame, event.at});
        return;
    }
    writeOutSticks();
    const std::string line = replayLine({frame, event});
    text_ += line;
    if (file_ && std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size()) failed_ = true;
}

bool ReplayRecorder::finish(std::uint64_t frames) {
    if (!file_) return true;
    const std::string end = replayEnd(frames);
    if (std::fwrite(end.data(), 1, end.size(), file_.get()) != end.size()) failed_ = true;
    if (std::fflush(file_.get()) != 0) failed_ = true;
    return !failed_;
}

}  // namespace prowl
