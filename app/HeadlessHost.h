#pragma once
// The headless host: the same frames as a window, as fast as the machine runs them, no drawing,
// no sound device. Ends after --frames (10 s of frames by default) or when the game quits, and
// prints --summary. With --wav the mixer's output is kept and written as a WAV file at the end
// (exit code 4 when it cannot be). ControlHost drives one line by line for --control.

#include <memory>

#include "app/Host.h"
#include "platform/audio/AudioDevice.h"

namespace prowl {

class HeadlessHost final : public Host {
  public:
    bool init(App& app, std::string& error) override;
    bool frame() override;
    void shutdown() override;
    void event(InputEvent e) override { app_->event(std::move(e)); }
    int exitCode() const override { return exitCode_; }

  private:
    App* app_ = nullptr;
    CaptureAudioDevice* capture_ = nullptr;  // with --wav; owned by the world
    int exitCode_ = 0;
    std::uint64_t frames_ = kDefaultHeadlessFrames;
};

}  // namespace prowl
