#pragma once
// One number for everything a frame can change: the clock, the random generator, every object's
// name, tag, active flag and local transform, every component's class and switch, the playing
// animation clips and their times, the panels' alphas, the level's counters, the timed sequences,
// the process-wide values and the store. Two runs with the same seed and the same inputs give
// the same hash on every frame, in the native build and in the browser's alike; the first frame
// whose hash differs is where they went apart, and the first part that differs says what did.

#include <cstdint>
#include <string>
#include <vector>

#include "app/World.h"

namespace prowl {

std::uint64_t stateHash(World& world);

// The hash in parts, whose hashes stateHash combines: "clock", "random", "scene", one part per
// object in the scene's order ("object 17 Sheep"), "timers", "process" (the process-wide values)
// and "store". Two runs that went apart differ first in one of them (--hash-dump prints them).
struct HashPart {
    std::string name;
    std::uint64_t hash = 0;
};
std::vector<HashPart> stateHashParts(World& world);
// The hash as 16 hexadecimal digits, as --hash-every and --summary print it.
std::string hashText(std::uint64_t hash);

}  // namespace prowl
