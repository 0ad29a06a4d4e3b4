#pragma once
// Game time. The simulation runs fixed frames; a frame's game time is its real length times the
// global time scale, so at time scale 0 every step still runs with a time step of 0.

#include <cstdint>

namespace prowl {

// Fixed frames a second of real time, and the length of one.
inline constexpr int kFramesPerSecond = 60;
inline constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

struct Clock {
    double frameSeconds = kFrameSeconds;  // real length of one frame
    float timeScale = 1.0f;               // the global time scale; takes effect from the next frame
    float deltaTime = 0.0f;               // this frame's time step in game time, seconds
    double gameTime = 0.0;                // game time since the engine started, seconds
    std::uint64_t frame = 0;              // frames run since the engine started
};

}  // namespace prowl
