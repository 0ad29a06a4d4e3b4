#pragma once
// The headless host: the same frames as a window, as fast as the machine runs them, no drawing,
// no sound device. Ends after --frames (10 s of frames by default) or when the game quits, and
// prints --summary.

#include "app/Host.h"

namespace prowl {

class HeadlessHost final : public Host {
public:
    bool init(App& app, std::string& error) override;
    bool frame() override;
    void shutdown() override;
    void event(InputEvent e) override { app_->event(std::move(e)); }

private:
    App* app_ = nullptr;
    std::uint64_t frames_ = 600;
};

}  // namespace prowl
