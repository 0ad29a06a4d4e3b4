/*
 * Runs the app's frames back to back until the frame limit or a quit request, then writes the
 * captured sound and the summary.
 */
#include "app/HeadlessHost.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace prowl {

bool HeadlessHost::init(App& app, std::string& error) {
    app_ = &app;
    frames_ = app.options().frames.value_or(kDefaultHeadlessFrames);
    if (!app.options().wav.empty()) {
        auto capture = std::make_unique<CaptureAudioDevice>();
        // The world takes ownership of the device, so this plain pointer is valid only while the
        // world lives.
        capture_ = capture.get();
        app.world().useAudioDevice(std::move(capture));
    }
    return app.start(error);
}

bool HeadlessHost::frame() {
    // Tested before the frame runs, so a limit of 0 runs none.
    if (app_->framesRun() >= frames_ || app_->engine().quitRequested()) return false;
    app_->frame();
    return true;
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
