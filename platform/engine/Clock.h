#pragma once
// Game time. The simulation runs fixed frames; a frame's game time is its real length times the
// global time scale, so at time scale 0 every step still runs with a time step of 0.

#include <cstdint>

namespace prowl {

struct Clock {
    double frameSeconds = 1.0 / 60.0;  // real length of one frame
    float timeScale = 1.0f;            // the global time scale; takes effect from the next frame
    float deltaTime = 0.0f;            // this frame's time step in game time, seconds
    double gameTime = 0.0;             // game time since the engine started, seconds
    std::uint64_t frame = 0;           // frames run since the engine started
};

}  // namespace prowl
