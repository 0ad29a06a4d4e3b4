/*
 * Keeps the recording as text that starts with the header, plus a queue of small events not yet
 * turned into lines. The queue is emptied into the text before another line is appended or the
 * text is used, which keeps the events in order. Once writeTo has opened a file, each new line
 * goes to both text and file; finish comes last, because the reader refuses anything after the end
 * line.
 */
#include "app/ReplayRecorder.h"

namespace prowl {

ReplayRecorder::ReplayRecorder(std::string_view buildId, const RecordedRun& start)
    : text_(replayHeader(buildId, start)), names_(1) {}

bool ReplayRecorder::writeTo(const std::string& path) {
    writeOutWaiting();
    file_.reset(std::fopen(path.c_str(), "wb"));
    if (!file_) return false;
    // The file first gets everything recorded so far, header included, so writeTo may also be
    // called in the middle of a run.
    failed_ = std::fwrite(text_.data(), 1, text_.size(), file_.get()) != text_.size();
    return !failed_;
}

void ReplayRecorder::writeOutWaiting() const {
    for (const Waiting& w : waiting_)
        text_ +=
            replayLine({w.frame, {.kind = w.kind, .name = names_[w.name], .at = w.at, .pointer = w.pointer}});
    waiting_.clear();
    names_.resize(1);
}

std::string ReplayRecorder::replay(std::uint64_t frames) const {
    writeOutWaiting();
    // The end line goes on the returned copy alone, so recording can continue and a later call
    // gives a longer replay.
    return text_ + replayEnd(frames);
}

void ReplayRecorder::write(std::uint64_t frame, const InputEvent& event) {
    // Every kind's line but a gamepad's and a screen's holds its kind, name, pointer and point alone
    // (ReplayFile.cpp).
    if (!file_ && event.kind != InputEvent::Kind::Gamepad && event.kind != InputEvent::Kind::Screen) {
        std::size_t name = 0;  // the first is no name at all, a stick's or a pointer's
        if (!event.name.empty()) {
            // Only the latest name is compared: A, A, B, A is kept as A, B, A, with indexes 1, 1,
            // 2, 3.
            if (names_.size() == 1 || names_.back() != event.name) names_.push_back(event.name);
            name = names_.size() - 1;
        }
        waiting_.push_back({frame, event.kind, event.pointer, event.at, name});
        return;
    }
    writeOutWaiting();
    const std::string line = replayLine({frame, event});
    text_ += line;
    if (file_ && std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size()) failed_ = true;
}

bool ReplayRecorder::finish(std::uint64_t frames) {
    if (!file_) return true;
    const std::string end = replayEnd(frames);
    if (std::fwrite(end.data(), 1, end.size(), file_.get()) != end.size()) failed_ = true;
    // Writes are buffered, so a failure such as a full disk may show only here.
    if (std::fflush(file_.get()) != 0) failed_ = true;
    return !failed_;
}

}  // namespace prowl
