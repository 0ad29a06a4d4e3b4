#pragma once
// Game seconds as frames, for tests that run an engine for a stretch of game time.

#include <cmath>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace prowl::test {

// The whole number of frames of `frameSeconds` nearest to `seconds`.
inline int framesIn(double seconds, double frameSeconds = kFrameSeconds) {
    return static_cast<int>(std::lround(seconds / frameSeconds));
}

// Runs `engine` for the frames nearest to `seconds` of its game time.
inline void runSeconds(Engine& engine, double seconds) {
    engine.runFrames(framesIn(seconds, engine.clock().frameSeconds));
}

}  // namespace prowl::test
