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

// Every prey of the level: [{name, position, distance (to the lion), state ("roaming", "fleeing"
// or "caught")}], what the control line and the page's state hook add to the summary in a level.
nlohmann::json describePrey(const Scene& scene);

}  // namespace prowl
