#pragma once
// The engine's fixed frames against the wall clock ("fix your timestep"): real time between two
// screen refreshes is banked and each frame's worth of it buys one frame, so several frames may run
// before one drawing and none is stretched. A stall (a dragged window, a debugger) banks at most
// maxCatchUp seconds: the game slows for a moment instead of spiralling into ever more frames.
// A refresh that comes within half a millisecond of a whole number of frames counts as exactly that
// many, so a 60 Hz display runs one frame per refresh instead of jittering between none and two.

#include <algorithm>
#include <cmath>

#include "platform/engine/Clock.h"

namespace prowl {

class FramePacer {
  public:
    explicit FramePacer(double frameSeconds = kFrameSeconds, double maxCatchUp = 0.25)
        : frame_(frameSeconds), maxCatchUp_(maxCatchUp) {}

    // The frames due after `elapsed` more seconds of real time.
    int framesDue(double elapsed) {
        elapsed = std::clamp(std::isfinite(elapsed) ? elapsed : 0.0, 0.0, maxCatchUp_);
        const double whole = std::round(elapsed / frame_);
        if (whole >= 1.0 && std::abs(elapsed - whole * frame_) < kSnap) elapsed = whole * frame_;
        bank_ += elapsed;
        const int due = static_cast<int>(std::floor(bank_ / frame_ + 1e-9));
        bank_ = std::max(0.0, bank_ - due * frame_);
        return due;
    }
    // Real seconds until the next frame is due.
    double untilNext() const { return std::max(0.0, frame_ - bank_); }

  private:
    static constexpr double kSnap = 0.0005;
    double frame_;
    double maxCatchUp_;
    double bank_ = 0.0;
};

}  // namespace prowl
