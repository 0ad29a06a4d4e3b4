#include "app/HeadlessHost.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace prowl {

bool HeadlessHost::init(App& app, std::string& error) {
    app_ = &app;
    frames_ = app.options().frames.value_or(kDefaultHeadlessFrames);
    if (!app.options().wav.empty()) {
        auto capture = std::make_unique<CaptureAudioDevice>();
        capture_ = capture.get();
        app.world().useAudioDevice(std::move(capture));
    }
    if (app.options().control) control_ = std::make_unique<ControlLine>(app);
    return app.start(error);
}

bool HeadlessHost::frame() {
    if (control_) return controlFrame();
    if (app_->framesRun() >= frames_ || app_->engine().quitRequested()) return false;
    app_->frame();
    return true;
}

// A line longer than any command gets an error and is skipped, never kept whole.
bool HeadlessHost::controlFrame() {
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
    if (c == EOF && line.empty()) return false;
    if (line.find_first_not_of(" \t\r") == std::string::npos) return true;
    const nlohmann::json answer = tooLong
                                      ? nlohmann::json{{"error", "a line longer than 64 KB is no command"}}
                                      : control_->answer(line);
    std::puts(answer.dump().c_str());
    std::fflush(stdout);
    return !control_->quitAsked();
}

void HeadlessHost::shutdown() {
    if (capture_ && !writeWav(app_->options().wav, capture_->samples(), Mixer::kSampleRate)) {
        std::fputs(("prowl: cannot write the sound to " + app_->options().wav + "\n").c_str(), stderr);
        exitCode_ = 4;
    }
    if (app_->options().summary) {
        std::puts(app_->summary().dump().c_str());
        std::fflush(stdout);
    }
}

}  // namespace prowl
