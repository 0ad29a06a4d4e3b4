/*
 * Passes each log line to the attached writers in the order they were added, while a LogCapture
 * keeps one such writer attached for exactly its own lifetime.
 */
#include "platform/engine/DevLog.h"

#include <algorithm>

namespace prowl {

void DevLog::write(std::string_view line) {
    ++count_;
    for (auto& entry : writers_) entry.writer(line);
}

// Ids count up from 1 and a removed writer's id is not handed out again.
int DevLog::addWriter(Writer writer) {
    writers_.push_back({nextId_, std::move(writer)});
    return nextId_++;
}

void DevLog::removeWriter(int id) {
    std::erase_if(writers_, [id](const Entry& e) { return e.id == id; });
}

// The log must outlive the capture, whose destructor calls back into it.
LogCapture::LogCapture(DevLog& log)
    : log_(log), id_(log.addWriter([this](std::string_view line) { lines_.emplace_back(line); })) {}

LogCapture::~LogCapture() {
    log_.removeWriter(id_);
}

std::size_t LogCapture::count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

std::size_t LogCapture::countContaining(std::string_view part) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [part](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

}  // namespace prowl
