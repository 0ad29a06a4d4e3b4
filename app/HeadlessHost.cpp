#include "app/HeadlessHost.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace prowl {

bool HeadlessHost::init(App& app, std::string& error) {
    app_ = &app;
    frames_ = app.options().frames.value_or(600);
    return app.start(error);
}

bool HeadlessHost::frame() {
    if (app_->framesRun() >= frames_ || app_->engine().quitRequested()) return false;
    app_->frame();
    return true;
}

void HeadlessHost::shutdown() {
    if (app_->options().summary) {
        std::puts(app_->summary().dump().c_str());
        std::fflush(stdout);
    }
}

}  // namespace prowl
