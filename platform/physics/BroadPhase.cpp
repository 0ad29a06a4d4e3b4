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
// A cell's number is 32 bits: the grid has at most this many cells.
constexpr std::int64_t kMaxCells = std::int64_t{1} << 32;
constexpr std::uint32_t kLowestOnEveryAxis = 7;
// An entry keeps the box's index in its low bits and its lowest-cell bits above them.
constexpr int kBodyBits = 29;
constexpr std::uint32_t kBodyMask = (std::uint32_t{1} << kBodyBits) - 1;
// Boxes all within this many cells of height share one layer of the grid: on open ground the
// boxes then cover one cell of height, not two, whatever height the ground lies at.
constexpr float kFlatLayers = 4.0f;
// As few entries as a level's colliders give sort faster one by one into place (stably, as the
// radix sort does) than through the radix sort's tables of 256 counts.
constexpr std::size_t kFewEntries = 48;
// Up to this many boxes (a level's prey, the lion and a few triggers) skip the grid: sorted along
// x and swept, they cost less than choosing a grid and sorting cells.
constexpr std::size_t kFewBoxes = 15;

bool finite(const Bounds& b) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
    return true;
}

// Rounded down without a call to floor: clamped first, the value converts to int safely, and is one
// below its truncation when truncating rounded it up.
int floorToCell(float scaled) {
    const float clamped = std::clamp(scaled, -kMaxCellCoordinate, kMaxCellCoordinate);
    const int truncated = static_cast<int>(clamped);
    return truncated - (clamped < static_cast<float>(truncated) ? 1 : 0);
}

// A cell's coordinate from the grid's first along each axis: below 2^32, so unsigned arithmetic
// gets it right even where the signed difference would not fit an int.
glm::uvec3 fromFirst(glm::ivec3 cell, glm::ivec3 first) {
    return glm::uvec3{cell} - glm::uvec3{first};
}

// The cells of a box within two cells along every axis, from its first cell `first` and how many
// more it covers along each axis (0 or 1), written to `out` without a branch: each of the block's
// corners is written, and kept when the box covers that cell. The four corners of one layer come
// first, so a grid of one layer writes only those. Returns how many were kept.
template <std::uint32_t kCorners, class Entry>
std::size_t enterCorners(Entry* out, std::uint32_t first, glm::uvec3 more, std::uint32_t body,
                         std::uint32_t spanY, std::uint32_t spanZ) {
    std::size_t kept = 0;
    for (std::uint32_t corner = 0; corner < kCorners; ++corner) {
        const std::uint32_t dx = corner & 1;
        const std::uint32_t dz = (corner >> 1) & 1;
        const std::uint32_t dy = corner >> 2;
        const std::uint32_t lowest = (dx ^ 1) | (dy ^ 1) << 1 | (dz ^ 1) << 2;
        out[kept] = {first + (dx * spanY + dy) * spanZ + dz, body | (lowest << kBodyBits)};
        kept += ((dx <= more.x) & (dy <= more.y) & (dz <= more.z)) ? 1u : 0u;
    }
    return kept;
}
}  // namespace

// Inlined: called twice a box, a call would cost more than its work.
[[gnu::always_inline]] inline glm::ivec3 BroadPhase::cellOf(glm::vec3 point) const {
    return {floorToCell(point.x * cellsPerMetre_.x), floorToCell(point.y * cellsPerMetre_.y),
            floorToCell(point.z * cellsPerMetre_.z)};
}

void BroadPhase::chooseGrid(const std::vector<Bounds>& bounds) {
    double total = 0.0;
    std::size_t counted = 0;
    glm::vec3 lowest{std::numeric_limits<float>::max()};
    glm::vec3 highest{std::numeric_limits<float>::lowest()};
    for (const Bounds& b : bounds) {
        if (!finite(b)) continue;
        const glm::vec3 extent = b.max - b.min;
        total += static_cast<double>(std::max({extent.x, extent.y, extent.z}));
        ++counted;
        lowest = glm::min(lowest, b.min);
        highest = glm::max(highest, b.max);
    }
    if (!counted) lowest = highest = glm::vec3{0.0f};
    const float mean = counted ? static_cast<float>(total / static_cast<double>(counted)) : 1.0f;
    float edge = std::max(kMinCellSize, kCellsPerMeanBox * mean);
    // Boxes spread so far apart that their cells would outnumber a cell's number get larger cells:
    // slower, never a pair more or less. Each round halves the cells along every axis, and at the
    // latest an edge that has grown past every float puts all the boxes in one cell.
    for (;;) {
        cellsPerMetre_ = glm::vec3{1.0f / edge};
        if (highest.y - lowest.y <= kFlatLayers * edge) cellsPerMetre_.y = 0.0f;
        firstCell_ = cellOf(lowest);
        const glm::uvec3 last = fromFirst(cellOf(highest), firstCell_);
        // Counted in doubles: up to 2^31 cells along each axis, the product of the three may not
        // fit 64 bits, and doubles hold every count up to kMaxCells exactly.
        const glm::dvec3 along = glm::dvec3{last} + 1.0;
        const double cells = along.x * along.y * along.z;
        if (cells <= static_cast<double>(kMaxCells)) {
            span_ = glm::ivec3{last} + 1;
            const auto bits = std::bit_width(static_cast<std::uint64_t>(cells) - 1);
            digits_ = std::max(1, static_cast<int>((bits + kDigitBits - 1) / kDigitBits));
            return;
        }
        edge *= 2.0f;
    }
}

void BroadPhase::findPairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) {
    assert(bounds.size() <= kBodyMask);
    pairs.clear();
    if (bounds.size() <= kFewBoxes) {
        addEveryPair(bounds, pairs);
        return;
    }
    chooseGrid(bounds);
    enterCells(bounds);
    addCellPairs(sortByCell(), bounds, pairs);
    addLargePairs(bounds, pairs);
}

void BroadPhase::addEveryPair(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) {
    // The finite boxes in order of their low x, sorted one by one into place: a box then only
    // meets those after it whose low x is not past its high x. A level's few boxes lie spread
    // along x, so few pairs get as far as the whole test.
    std::array<std::uint32_t, kFewBoxes> order{};
    std::size_t n = 0;
    for (std::uint32_t i = 0; i < bounds.size(); ++i) {
        if (!finite(bounds[i])) continue;
        const float low = bounds[i].min.x;
        std::size_t at = n++;
        for (; at > 0 && bounds[order[at - 1]].min.x > low; --at) order[at] = order[at - 1];
        order[at] = i;
    }
    for (std::size_t a = 0; a < n; ++a) {
        const std::uint32_t i = order[a];
        const Bounds& box = bounds[i];
        for (std::size_t b = a + 1; b < n && bounds[order[b]].min.x <= box.max.x; ++b) {
            const std::uint32_t j = order[b];
            if (box.overlaps(bounds[j])) pairs.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
}

void BroadPhase::enterCells(const std::vector<Bounds>& bounds) {
    large_.clear();
    isLarge_.assign(bounds.size(), false);
    const auto spanY = static_cast<std::uint32_t>(span_.y);
    const auto spanZ = static_cast<std::uint32_t>(span_.z);
    std::size_t count = 0;
    for (std::uint32_t i = 0; i < bounds.size(); ++i) {
        if (entries_.size() < count + kMaxCellsPerBox)
            entries_.resize(2 * count + static_cast<std::size_t>(kMaxCellsPerBox));
        const Bounds& box = bounds[i];
        if (!finite(box)) continue;
        const glm::uvec3 lo = fromFirst(cellOf(box.min), firstCell_);
        const glm::uvec3 hi = fromFirst(cellOf(box.max), firstCell_);
        const glm::uvec3 more = hi - lo;
        Entry* out = entries_.data() + count;
        if (more.x <= 1 && more.y <= 1 && more.z <= 1) {
            // A box within two cells along every axis, as nearly all are: its up to eight cells are
            // written without a branch, each slot kept when the box covers that cell. How many a
            // box covers is anyone's guess, and a loop over them mispredicts at ten thousand boxes.
            const std::uint32_t first = (lo.x * spanY + lo.y) * spanZ + lo.z;
            const std::size_t kept = spanY == 1 ? enterCorners<4>(out, first, more, i, spanY, spanZ)
                                                : enterCorners<8>(out, first, more, i, spanY, spanZ);
            count += kept;
            continue;
        }
        const std::int64_t cells =
            (std::int64_t{more.x} + 1) * (std::int64_t{more.y} + 1) * (std::int64_t{more.z} + 1);
        if (cells > kMaxCellsPerBox) {
            large_.push_back(i);
            isLarge_[i] = true;
            continue;
        }
        for (std::uint32_t x = lo.x; x <= hi.x; ++x)
            for (std::uint32_t y = lo.y; y <= hi.y; ++y)
                for (std::uint32_t z = lo.z; z <= hi.z; ++z) {
                    const auto lowest = static_cast<std::uint32_t>((x == lo.x ? 1 : 0) | (y == lo.y ? 2 : 0) |
                                                                   (z == lo.z ? 4 : 0));
                    entries_[count++] = {(x * spanY + y) * spanZ + z, i | (lowest << kBodyBits)};
                }
    }
    entryCount_ = count;
}

const BroadPhase::Entry* BroadPhase::sortByCell() {
    // Least significant digit first, each pass stable: the entries of a cell keep body order. Each
    // pass counts the next digit's values as it moves the entries, so no pass reads them only to
    // count.
    const std::size_t n = entryCount_;
    Entry* from = entries_.data();
    if (n <= kFewEntries) {
        for (std::size_t e = 1; e < n; ++e) {
            const Entry moving = from[e];
            std::size_t at = e;
            for (; at > 0 && from[at - 1].cell > moving.cell; --at) from[at] = from[at - 1];
            from[at] = moving;
        }
        return from;
    }
    if (spare_.size() < n) spare_.resize(entries_.size());
    Entry* to = spare_.data();
    Count* count = counts_.data();
    count->fill(0);
    for (std::size_t e = 0; e < n; ++e) ++(*count)[from[e].cell & 0xff];
    for (int d = 0; d < digits_; ++d, ++count) {
        const int shift = d * kDigitBits;
        const int nextShift = shift + kDigitBits;
        const bool last = d + 1 == digits_;
        if (!last) count[1].fill(0);
        // A digit every entry shares would leave them where they are.
        if (n == 0 || (*count)[(from->cell >> shift) & 0xff] == n) {
            if (!last)
                for (std::size_t e = 0; e < n; ++e) ++count[1][(from[e].cell >> nextShift) & 0xff];
            continue;
        }
        std::uint32_t start = 0;
        for (std::uint32_t& c : *count) {
            const std::uint32_t here = c;
            c = start;
            start += here;
        }
        if (last) {
            for (std::size_t e = 0; e < n; ++e) to[(*count)[(from[e].cell >> shift) & 0xff]++] = from[e];
        } else {
            for (std::size_t e = 0; e < n; ++e) {
                const std::uint32_t cell = from[e].cell;
                to[(*count)[(cell >> shift) & 0xff]++] = from[e];
                ++count[1][(cell >> nextShift) & 0xff];
            }
        }
        std::swap(from, to);
    }
    return from;
}

void BroadPhase::addCellPairs(const Entry* sorted, const std::vector<Bounds>& bounds,
                              std::vector<BodyPair>& pairs) {
    const std::size_t n = entryCount_;
    // The entries the next one shares a cell with: the only ones that start a pair. Listed without a
    // branch, as which cells hold two is anyone's guess at ten thousand boxes.
    firstOfPair_.resize(n);
    std::size_t listed = 0;
    for (std::size_t a = 0; a + 1 < n; ++a) {
        firstOfPair_[listed] = static_cast<std::uint32_t>(a);
        listed += sorted[a].cell == sorted[a + 1].cell ? 1u : 0u;
    }
    std::size_t found = pairs.size();
    for (std::size_t i = 0; i < listed; ++i) {
        const std::size_t a = firstOfPair_[i];
        const Entry& ea = sorted[a];
        const std::uint32_t bodyA = ea.bodyAndLowest & kBodyMask;
        const Bounds& boxA = bounds[bodyA];
        auto test = [&](const Entry& eb) {
            const std::uint32_t bodyB = eb.bodyAndLowest & kBodyMask;
            const Bounds& boxB = bounds[bodyB];
            // A pair is reported only from the lowest cell both cover, decided with the overlap in
            // one test with no branch between: only a pair that overlaps is kept.
            const bool firstShared =
                ((ea.bodyAndLowest | eb.bodyAndLowest) >> kBodyBits) == kLowestOnEveryAxis;
            const bool overlap = (boxA.min.x <= boxB.max.x) & (boxB.min.x <= boxA.max.x) &
                                 (boxA.min.y <= boxB.max.y) & (boxB.min.y <= boxA.max.y) &
                                 (boxA.min.z <= boxB.max.z) & (boxB.min.z <= boxA.max.z);
            if (found == pairs.size()) pairs.resize(2 * found + 16);
            // A cell lists its entries in body order.
            pairs[found] = {bodyA, bodyB};
            found += (firstShared & overlap) ? 1u : 0u;
        };
        test(sorted[a + 1]);
        for (std::size_t b = a + 2; b < n && sorted[b].cell == ea.cell; ++b) test(sorted[b]);
    }
    pairs.resize(found);
}

void BroadPhase::addLargePairs(const std::vector<Bounds>& bounds, std::vector<BodyPair>& pairs) const {
    for (std::uint32_t big : large_)
        for (std::uint32_t j = 0; j < bounds.size(); ++j) {
            if (j == big || (isLarge_[j] && j < big) || !finite(bounds[j])) continue;
            if (bounds[big].overlaps(bounds[j])) pairs.emplace_back(std::min(big, j), std::max(big, j));
        }
}

}  // namespace prowl
