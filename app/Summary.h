#pragma once
// The state of a run as one JSON object: what the headless host prints with --summary and what
// the web build's state hook returns.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "app/World.h"

namespace prowl {

// scene, sceneName, frames, gameTime, timeScale, logLines, faults, mode, visiblePanels, store;
// in a level also hunger, caught, remaining, outcome ("playing", "won", "lost"), alivePrey (prey
// still roaming) and lion {position, heading, clip}.
nlohmann::json summarize(World& world, std::uint64_t framesRun);

}  // namespace prowl
