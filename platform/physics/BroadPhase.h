#pragma once
// The broad phase of the contact system: which bounding boxes overlap, found through a uniform grid
// so the cost grows about linearly with the number of boxes. Each box is entered in the grid cells
// it covers; a pair is reported only from the first cell the two boxes share, so never twice.
// Boxes much larger than the cells (a level-wide trigger) are kept aside and tested against all.
//
// Entries are grouped by bucket with a counting sort (two linear passes, no comparison sort); a
// bucket is a cell's place inside a 4 x 4 block of cells, the block found by a hash, so the cells
// of a box mostly count into one cache line. On open ground (every box within a few cells of
// height) the grid is one layer, so a box covers one cell of height, not two. Only buckets that got
// a second entry are walked, and the walk decides each pair in one test with no branch between its
// parts, whose outcomes no predictor could learn at ten thousand boxes. The buffers are kept
// between calls: after the first frames no call allocates.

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
    // The edge of a grid cell across the ground (x and z) in metres, as the last findPairs chose it
    // from the boxes' sizes.
    float cellSize() const { return 1.0f / cellsPerMetre_.x; }

    // Bits of each cell coordinate in a cell's key: cells 2^kKeyBitsPerAxis apart along an axis
    // share a key (and a bucket), and the bucket walk tells them apart by the cells themselves.
    static constexpr int kKeyBitsPerAxis = 21;

  private:
    // 16 bytes: four entries to a cache line.
    struct Entry {
        // The box's index in the low bits; in the top three, bit i set when the cell is the lowest
        // the box covers along axis i. Two boxes that share the cell meet first in it when, along
        // every axis, it is the lowest of one or the other.
        std::uint32_t bodyAndLowest;
        glm::ivec3 cell;
    };
    void chooseCellSize(const std::vector<Bounds>& bounds);
    glm::ivec3 cellOf(glm::vec3 point) const;
    void enterCells(const std::vector<Bounds>& bounds);
    void groupByBucket();
    void addBucketPairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) const;
    void addLargePairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) const;
    std::uint32_t bucketOf(glm::ivec3 cell) const;

    // One over the cell's edge along each axis: a multiply where a divide would cost more. Zero
    // along y when every box lies within a few cells of height: the grid is one layer then.
    glm::vec3 cellsPerMetre_{1.0f};
    std::vector<Entry> entries_;              // in body order
    std::vector<std::uint32_t> entryBucket_;  // per entry, its bucket
    std::vector<Entry> grouped_;              // the same entries, bucket after bucket, body order kept
    std::vector<std::uint32_t> bucketStart_;  // per bucket, its first entry in grouped_; then the end
    std::vector<std::uint32_t> shared_;       // the buckets with more than one entry
    int bucketBits_ = 0;
    std::vector<std::uint32_t> large_;
    std::vector<bool> isLarge_;
};

}  // namespace prowl
