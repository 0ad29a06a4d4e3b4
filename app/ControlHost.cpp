/*
 * Each frame() call reads one command, has the control line answer it and prints the answer, while
 * start-up and shutdown go to the wrapped headless host.
 */
#include "app/ControlHost.h"

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace prowl {

bool ControlHost::init(App& app, std::string& error) {
    control_ = std::make_unique<ControlLine>(app);
    return headless_.init(app, error);
}

// A line longer than any command gets an error and is skipped, never kept whole.
bool ControlHost::frame() {
    constexpr std::size_t kLongestLine = 64 * 1024;
    std::string line;
    bool tooLong = false;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n') {
        if (line.size() < kLongestLine)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    // A last line without a line break is still answered; the next call then ends the run.
    if (c == EOF && line.empty()) return false;
    if (line.find_first_not_of(" \t\r") == std::string::npos) return true;
    const nlohmann::json answer = tooLong
                                      ? nlohmann::json{{"error", "a line longer than 64 KB is no command"}}
                                      : control_->answer(line);
    std::puts(answer.dump().c_str());
    // A program waiting on a pipe must see this answer before it sends its next command.
    std::fflush(stdout);
    return !control_->quitAsked();
}

}  // namespace prowl
