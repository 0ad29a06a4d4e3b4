#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

namespace prowl {
namespace {

// A box covering more cells than this is tested against every other box instead.
constexpr std::int64_t kMaxCellsPerBox = 64;
// Cells are this many times the mean size of the boxes: most boxes then cover one to eight cells.
constexpr float kCellsPerMeanBox = 3.0f;
constexpr float kMinCellSize = 1e-3f;
// Cell coordinates stay in this range, so no cast from float to int overflows.
constexpr float kMaxCellCoordinate = 1 << 30;
constexpr std::uint32_t kLowestOnEveryAxis = 7;
// An entry keeps the box's index in its low bits and its lowest-cell bits above them.
constexpr int kBodyBits = 29;
constexpr std::uint32_t kBodyMask = (std::uint32_t{1} << kBodyBits) - 1;
// Boxes all within this many cells of height share one layer of the grid: on open ground the
// boxes then cover one cell of height, not two, whatever height the ground lies at.
constexpr float kFlatLayers = 4.0f;
// A block of the grid is 4 x 4 cells across the ground, one cell high: 16 buckets side by side.
constexpr int kBlockBits = 4;

bool finite(const Bounds& b) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
    return true;
}

// The key of a block of cells: the block's coordinates across the ground and the cells' height,
// with bits enough that cells 2^kKeyBitsPerAxis apart along any axis share it. Blocks far apart may
// share a key; the bucket walk compares the cells themselves.
std::uint64_t blockKeyOf(glm::ivec3 c) {
    constexpr int kBits = BroadPhase::kKeyBitsPerAxis;
    constexpr int kAcross = kBits - kBlockBits / 2;
    constexpr std::uint64_t kMask = (std::uint64_t{1} << kBits) - 1;
    constexpr std::uint64_t kAcrossMask = (std::uint64_t{1} << kAcross) - 1;
    return ((static_cast<std::uint64_t>(c.x >> 2) & kAcrossMask) << (kBits + kAcross)) |
           ((static_cast<std::uint64_t>(c.y) & kMask) << kAcross) |
           (static_cast<std::uint64_t>(c.z >> 2) & kAcrossMask);
}

}  // namespace

void BroadPhase::chooseCellSize(const std::vector<Bounds>& bounds) {
    double total = 0.0;
    std::size_t counted = 0;
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
    for (const Bounds& b : bounds) {
        if (!finite(b)) continue;
        const glm::vec3 extent = b.max - b.min;
        total += static_cast<double>(std::max({extent.x, extent.y, extent.z}));
        ++counted;
        lowest = std::min(lowest, b.min.y);
        highest = std::max(highest, b.max.y);
    }
    const float mean = counted ? static_cast<float>(total / static_cast<double>(counted)) : 1.0f;
    const float edge = std::max(kMinCellSize, kCellsPerMeanBox * mean);
    cellsPerMetre_ = glm::vec3{1.0f / edge};
    if (counted && highest - lowest <= kFlatLayers * edge) cellsPerMetre_.y = 0.0f;
}

namespace {

// Rounded down without a call to floor: clamped first, the value converts to int safely, and is one
// below its truncation when truncating rounded it up.
int floorToCell(float scaled) {
    const float clamped = std::clamp(scaled, -kMaxCellCoordinate, kMaxCellCoordinate);
    const int truncated = static_cast<int>(clamped);
    return truncated - (clamped < static_cast<float>(truncated) ? 1 : 0);
}

}  // namespace

glm::ivec3 BroadPhase::cellOf(glm::vec3 point) const {
    return {floorToCell(point.x * cellsPerMetre_.x), floorToCell(point.y * cellsPerMetre_.y),
            floorToCell(point.z * cellsPerMetre_.z)};
}

void BroadPhase::findPairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) {
    assert(bounds.size() <= kBodyMask);
    pairs.clear();
    chooseCellSize(bounds);
    enterCells(bounds);
    groupByBucket();
    addBucketPairs(bounds, pairs);
    addLargePairs(bounds, pairs);
}

void BroadPhase::enterCells(const std::vector<Bounds>& bounds) {
    entries_.clear();
    large_.clear();
    isLarge_.assign(bounds.size(), false);
    for (std::uint32_t i = 0; i < bounds.size(); ++i) {
        const Bounds& box = bounds[i];
        if (!finite(box)) continue;
        const glm::ivec3 lo = cellOf(box.min);
        const glm::ivec3 hi = cellOf(box.max);
        const std::int64_t cells = (std::int64_t{hi.x} - lo.x + 1) * (std::int64_t{hi.y} - lo.y + 1) *
                                   (std::int64_t{hi.z} - lo.z + 1);
        if (cells > kMaxCellsPerBox) {
            large_.push_back(i);
            isLarge_[i] = true;
            continue;
        }
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z) {
                    const auto lowest = static_cast<std::uint32_t>((x == lo.x ? 1 : 0) | (y == lo.y ? 2 : 0) |
                                                                   (z == lo.z ? 4 : 0));
                    entries_.push_back({i | (lowest << kBodyBits), {x, y, z}});
                }
    }
}

std::uint32_t BroadPhase::bucketOf(glm::ivec3 cell) const {
    // Fibonacci hashing of the block: the top bits of the product depend on every bit of the key.
    // The cell's place in its block picks one of the block's 16 buckets.
    constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ull;
    const auto block =
        static_cast<std::uint32_t>((blockKeyOf(cell) * kGoldenRatio) >> (64 - (bucketBits_ - kBlockBits)));
    const auto inBlock = static_cast<std::uint32_t>((cell.x & 3) | ((cell.z & 3) << 2));
    return (block << kBlockBits) | inBlock;
}

void BroadPhase::groupByBucket() {
    // More buckets than entries, fewer than twice as many: buckets stay short, the table small.
    bucketBits_ = std::max(kBlockBits + 1, static_cast<int>(std::bit_width(entries_.size())));
    bucketStart_.assign((std::size_t{1} << bucketBits_) + 1, 0);
    entryBucket_.resize(entries_.size());
    // The buckets that get a second entry, listed as they get it: the only ones that can pair.
    // Listed without a branch, as which buckets fill is anyone's guess.
    shared_.resize(entries_.size());
    std::size_t shared = 0;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        const std::uint32_t bucket = bucketOf(entries_[e].cell);
        entryBucket_[e] = bucket;
        shared_[shared] = bucket;
        shared += ++bucketStart_[bucket] == 2 ? 1u : 0u;
    }
    shared_.resize(shared);
    std::uint32_t end = 0;
    for (std::uint32_t& start : bucketStart_) start = end += start;
    // Placed from the last entry back, so each bucket keeps its entries in body order and every
    // slot ends up at its bucket's first entry.
    grouped_.resize(entries_.size());
    for (std::size_t e = entries_.size(); e-- > 0;) grouped_[--bucketStart_[entryBucket_[e]]] = entries_[e];
}

void BroadPhase::addBucketPairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) const {
    for (const std::uint32_t bucket : shared_) {
        const std::uint32_t end = bucketStart_[bucket + 1];
        for (std::uint32_t a = bucketStart_[bucket]; a + 1 < end; ++a) {
            const Entry& ea = grouped_[a];
            const std::uint32_t bodyA = ea.bodyAndLowest & kBodyMask;
            const std::uint32_t lowestA = ea.bodyAndLowest >> kBodyBits;
            const Bounds& boxA = bounds[bodyA];
            for (std::uint32_t b = a + 1; b < end; ++b) {
                const Entry& eb = grouped_[b];
                const std::uint32_t bodyB = eb.bodyAndLowest & kBodyMask;
                const Bounds& boxB = bounds[bodyB];
                // A bucket may hold several cells, and one box twice in two of them; a pair is
                // reported only from the lowest cell both cover. All of it in one test, with no
                // branch between: only a pair that overlaps takes it.
                const bool sameCell =
                    ((ea.cell.x ^ eb.cell.x) | (ea.cell.y ^ eb.cell.y) | (ea.cell.z ^ eb.cell.z)) == 0;
                const bool firstShared = (lowestA | (eb.bodyAndLowest >> kBodyBits)) == kLowestOnEveryAxis;
                const bool overlap = (boxA.min.x <= boxB.max.x) & (boxB.min.x <= boxA.max.x) &
                                     (boxA.min.y <= boxB.max.y) & (boxB.min.y <= boxA.max.y) &
                                     (boxA.min.z <= boxB.max.z) & (boxB.min.z <= boxA.max.z);
                // A bucket lists its entries in body order.
                if (sameCell & firstShared & overlap) pairs.emplace_back(bodyA, bodyB);
            }
        }
    }
}

void BroadPhase::addLargePairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) const {
    for (std::uint32_t big : large_)
        for (std::uint32_t j = 0; j < bounds.size(); ++j) {
            if (j == big || (isLarge_[j] && j < big) || !finite(bounds[j])) continue;
            if (bounds[big].overlaps(bounds[j])) pairs.emplace_back(std::min(big, j), std::max(big, j));
        }
}

}  // namespace prowl
