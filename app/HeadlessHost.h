#pragma once
// The headless host: the same frames as a window, as fast as the machine runs them, no drawing,
// no sound device. Ends after --frames (10 s of frames by default) or when the game quits, and
// prints --summary. With --wav the mixer's output is kept and written as a WAV file at the end
// (exit code 4 when it cannot be). With --control it runs no frame of its own: each line of
// standard input is a command (ControlLine.h), until {"quit": true} or the end of the input.

#include <memory>

#include "app/ControlLine.h"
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
    // One command of the control line; false when the run is over.
    bool controlFrame();

    App* app_ = nullptr;
    std::unique_ptr<ControlLine> control_;
    CaptureAudioDevice* capture_ = nullptr;  // with --wav; owned by the world
    int exitCode_ = 0;
    std::uint64_t frames_ = kDefaultHeadlessFrames;
};

}  // namespace prowl
