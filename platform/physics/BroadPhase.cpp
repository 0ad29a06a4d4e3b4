#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>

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

bool finite(const Bounds& b) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
    return true;
}

// kKeyBitsPerAxis bits per axis. Cells far apart may share a key; the bucket walk compares the
// cells themselves.
std::uint64_t keyOf(glm::ivec3 c) {
    constexpr int kBits = BroadPhase::kKeyBitsPerAxis;
    constexpr std::uint64_t kMask = (std::uint64_t{1} << kBits) - 1;
    return ((static_cast<std::uint64_t>(c.x) & kMask) << (2 * kBits)) |
           ((static_cast<std::uint64_t>(c.y) & kMask) << kBits) | (static_cast<std::uint64_t>(c.z) & kMask);
}

}  // namespace

void BroadPhase::chooseCellSize(const std::vector<Bounds>& bounds) {
    double total = 0.0;
    std::size_t counted = 0;
    for (const Bounds& b : bounds) {
        if (!finite(b)) continue;
        const glm::vec3 extent = b.max - b.min;
        total += static_cast<double>(std::max({extent.x, extent.y, extent.z}));
        ++counted;
    }
    const float mean = counted ? static_cast<float>(total / static_cast<double>(counted)) : 1.0f;
    cellsPerMetre_ = 1.0f / std::max(kMinCellSize, kCellsPerMeanBox * mean);
}

glm::ivec3 BroadPhase::cellOf(glm::vec3 point) const {
    glm::ivec3 c;
    for (int i = 0; i < 3; ++i)
        c[i] = static_cast<int>(
            std::clamp(std::floor(point[i] * cellsPerMetre_), -kMaxCellCoordinate, kMaxCellCoordinate));
    return c;
}

void BroadPhase::findPairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) {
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
        if (!finite(bounds[i])) continue;
        const glm::ivec3 lo = cellOf(bounds[i].min);
        const glm::ivec3 hi = cellOf(bounds[i].max);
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
                    entries_.push_back({i, {x, y, z}, lowest});
                }
    }
}

std::uint32_t BroadPhase::bucketOf(glm::ivec3 cell) const {
    // Fibonacci hashing: the top bits of the product depend on every bit of the key.
    constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>((keyOf(cell) * kGoldenRatio) >> (64 - bucketBits_));
}

void BroadPhase::groupByBucket() {
    // More buckets than entries, fewer than twice as many: buckets stay short, the table small.
    bucketBits_ = std::max(1, static_cast<int>(std::bit_width(entries_.size())));
    bucketStart_.assign((std::size_t{1} << bucketBits_) + 1, 0);
    entryBucket_.resize(entries_.size());
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        entryBucket_[e] = bucketOf(entries_[e].cell);
        ++bucketStart_[entryBucket_[e]];
    }
    std::uint32_t end = 0;
    for (std::uint32_t& start : bucketStart_) start = end += start;
    // Placed from the last entry back, so each bucket keeps its entries in body order and every
    // slot ends up at its bucket's first entry.
    grouped_.resize(entries_.size());
    for (std::size_t e = entries_.size(); e-- > 0;) grouped_[--bucketStart_[entryBucket_[e]]] = entries_[e];
}

void BroadPhase::addBucketPairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) const {
    for (std::size_t bucket = 0; bucket + 1 < bucketStart_.size(); ++bucket) {
        const std::uint32_t end = bucketStart_[bucket + 1];
        for (std::uint32_t a = bucketStart_[bucket]; a < end; ++a)
            for (std::uint32_t b = a + 1; b < end; ++b) {
                const Entry& ea = grouped_[a];
                const Entry& eb = grouped_[b];
                // A bucket may hold several cells, and one box twice in two of them.
                if (ea.cell != eb.cell) continue;
                // Report the pair only from the lowest cell both cover.
                if ((ea.lowest | eb.lowest) != kLowestOnEveryAxis) continue;
                if (bounds[ea.body].overlaps(bounds[eb.body])) pairs.emplace_back(ea.body, eb.body);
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
