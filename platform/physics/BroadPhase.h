#pragma once
// The broad phase of the contact system: which bounding boxes overlap, found through a uniform grid
// so the cost grows about linearly with the number of boxes. Each box is entered in the grid cells
// it covers; a pair is reported only from the first cell the two boxes share, so never twice.
// Boxes much larger than the cells (a level-wide trigger) are kept aside and tested against all.
// The buffers are kept between calls: after the first frames no call allocates.

#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "platform/physics/Shape.h"

namespace prowl {

using BodyPair = std::pair<std::uint32_t, std::uint32_t>;

class BroadPhase {
public:
    // Fills `pairs` with every pair (i, j), i < j, of `bounds` whose boxes overlap, each once and in
    // no particular order. Boxes with a coordinate that is not finite overlap nothing.
    void findPairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs);

private:
    struct Entry {
        std::uint64_t key;
        std::uint32_t body;
        glm::ivec3 cell;
    };
    void chooseCellSize(const std::vector<Bounds>& bounds);
    glm::ivec3 cellOf(glm::vec3 point) const;
    void addLargePairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) const;

    float cellSize_ = 1.0f;
    std::vector<Entry> entries_;
    std::vector<glm::ivec3> firstCell_;  // per box, the lowest cell it covers
    std::vector<std::uint32_t> large_;
    std::vector<bool> isLarge_;
};

}  // namespace prowl
