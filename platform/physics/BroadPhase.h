#pragma once
// The broad phase of the contact system: which bounding boxes overlap, found through a uniform grid
// so the cost grows about linearly with the number of boxes. Each box is entered in the grid cells
// it covers; a pair is reported only from the first cell the two boxes share, so never twice.
// Boxes much larger than the cells (a level-wide trigger) are kept aside and tested against all.
// A level's handful of boxes skip the grid: they are sorted along x and swept instead.
//
// The grid spans the boxes, so every cell has a number of its own, and an entry is a cell's number
// and a box's index: 8 bytes. The entries are put in cell order by a radix sort, passes that read
// one array from start to end and write to 256 places at once, so the boxes that share a cell lie
// side by side and the walk that pairs them reads the entries in order. Nothing in the step looks a
// table up at random, and what no predictor could learn at ten thousand boxes (how many cells a box
// covers, which cells hold two) is decided without a branch, so a body of ten thousand costs about
// what one of a hundred does. On open ground (every box within a few cells of height) the grid is
// one layer, so a box covers one cell of height, not two. The buffers are kept between calls: after
// the first frames no call allocates.

#include <array>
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
    // The edge of a grid cell across the ground (x and z) in metres, as the last findPairs that
    // used the grid chose it from the boxes' sizes and the room they spread over.
    float cellSize() const { return 1.0f / cellsPerMetre_.x; }

  private:
    // 8 bytes: eight entries to a cache line.
    struct Entry {
        std::uint32_t cell;  // the cell's number in the grid
        // The box's index in the low bits; in the top three, bit i set when the cell is the lowest
        // the box covers along axis i. Two boxes that share the cell meet first in it when, along
        // every axis, it is the lowest of one or the other.
        std::uint32_t bodyAndLowest;
    };
    static constexpr int kDigitBits = 8;
    static constexpr int kMaxDigits = 4;
    using Count = std::array<std::uint32_t, 1 << kDigitBits>;

    static void addEveryPair(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs);
    void chooseGrid(const std::vector<Bounds>& bounds);
    glm::ivec3 cellOf(glm::vec3 point) const;
    void enterCells(const std::vector<Bounds>& bounds);
    const Entry* sortByCell();
    void addCellPairs(const Entry* sorted, const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs);
    void addLargePairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) const;

    // One over the cell's edge along each axis: a multiply where a divide would cost more. Zero
    // along y when every box lies within a few cells of height: the grid is one layer then.
    glm::vec3 cellsPerMetre_{1.0f};
    glm::ivec3 firstCell_{0};                 // the grid's lowest cell along each axis
    glm::ivec3 span_{1};                      // cells along each axis; their product fits a cell's number
    int digits_ = 1;                          // radix digits of the highest cell number
    std::array<Count, kMaxDigits> counts_{};  // per digit, how many entries have each of its values
    // The entries in body order, the first entryCount_ of them: the buffer only grows.
    std::vector<Entry> entries_;
    std::size_t entryCount_ = 0;
    std::vector<Entry> spare_;                // the other buffer of the sort's passes
    std::vector<std::uint32_t> firstOfPair_;  // sorted entries whose next shares their cell
    std::vector<std::uint32_t> large_;
    std::vector<bool> isLarge_;
};

}  // namespace prowl
