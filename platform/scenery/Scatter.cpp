#include "platform/scenery/Scatter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "platform/engine/PortableMath.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Terrain.h"

namespace prowl {

namespace {

// The copies placed so far, filed by square cells at least `spacing` wide: a copy nearer than
// `spacing` to a new one lies in the new one's cell or one of its eight neighbours, so each test
// looks at a few copies instead of all of them.
class PlacedGrid {
  public:
    PlacedGrid(float spacing, float extent)
        // A little wider than `spacing`, so float rounding can never put a near pair two cells
        // apart; and wide enough that a huge ring has no more than ~1e6 cells across.
        : cell_(std::max({static_cast<double>(spacing) * 1.001, static_cast<double>(extent) * 1e-6, 1e-6})) {}

    template <class Near>
    bool anyNear(Vec2 p, Near&& near) const {
        const auto [cx, cz] = cellOf(p);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dz = -1; dz <= 1; ++dz) {
                const auto it = cells_.find(key(cx + dx, cz + dz));
                if (it == cells_.end()) continue;
                if (std::any_of(it->second.begin(), it->second.end(), near)) return true;
            }
        return false;
    }
    void add(Vec2 p, std::size_t index) {
        const auto [cx, cz] = cellOf(p);
        cells_[key(cx, cz)].push_back(index);
    }

  private:
    std::pair<std::int64_t, std::int64_t> cellOf(Vec2 p) const { return {coordinate(p.x), coordinate(p.y)}; }
    std::int64_t coordinate(float v) const {
        // Clamped so a point far outside any ring (or not finite) still has a cell.
        const double c = std::floor(static_cast<double>(v) / cell_);
        return std::isfinite(c) ? static_cast<std::int64_t>(std::clamp(c, -1e12, 1e12)) : 0;
    }
    static std::uint64_t key(std::int64_t x, std::int64_t z) {
        return static_cast<std::uint64_t>(x) * 0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(z);
    }

    double cell_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

}  // namespace

void Scatter::setCount(int copies) {
    if (copies < 0 || copies > kMaxCount)
        throw std::invalid_argument("expected a count from 0 to " + std::to_string(kMaxCount) + ", found " +
                                    std::to_string(copies));
    count = copies;
}

void Scatter::setClearAreas(std::vector<Vec3> areas) {
    if (areas.size() > kMaxClearAreas)
        throw std::invalid_argument("expected at most " + std::to_string(kMaxClearAreas) +
                                    " clear areas, found " + std::to_string(areas.size()));
    clearAreas = std::move(areas);
}

std::vector<Scatter::Placement> Scatter::placements() const {
    Random random(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
    const float inner = std::max(0.0f, innerRadius);
    const float outer = std::max(inner, outerRadius);
    const float smallest = std::min(scaleRange.x, scaleRange.y);
    const float largest = std::max(scaleRange.x, scaleRange.y);
    PlacedGrid grid(spacing, outer + std::max(std::abs(centre.x), std::abs(centre.y)));
    std::vector<Placement> placed;
    for (int copy = 0; copy < count; ++copy) {
        for (int attempt = 0; attempt < kTriesPerCopy; ++attempt) {
            // Uniform over the ring's area, not its radius, so the outer edge is not sparser.
            const float r = std::sqrt(random.between(inner * inner, outer * outer));
            const float angle = glm::radians(random.between(0.0f, 360.0f));
            const Vec2 p = centre + r * Vec2{portable::sin(angle), portable::cos(angle)};
            const float heading = random.between(0.0f, 360.0f);
            const float scale = random.between(smallest, largest);
            if (insideClearArea(p)) continue;
            // No spacing (zero or less) lets copies touch: nothing to look up.
            if (spacing > 0.0f) {
                if (grid.anyNear(p,
                                 [&](std::size_t i) { return glm::distance(p, placed[i].ground) < spacing; }))
                    continue;
                grid.add(p, placed.size());
            }
            placed.push_back({p, heading, scale});
            break;
        }
    }
    return placed;
}

bool Scatter::insideClearArea(Vec2 p) const {
    return std::any_of(clearAreas.begin(), clearAreas.end(), [&](const Vec3& area) {
        return glm::distance(p, Vec2{area.x, area.y}) < area.z;
    });
}

void Scatter::onCreate() {
    const Template& copyOf = prefab.require();
    Scene& s = scene();
    const Terrain* ground = s.findComponent<Terrain>();
    const float fallbackHeight = object().position().y;
    for (const Placement& p : placements()) {
        if (ground && ground->waterDepthAt(p.ground.x, p.ground.y) > 0.0f) continue;  // no tree in a lake
        const float y = ground ? ground->heightAt(p.ground.x, p.ground.y) : fallbackHeight;
        SceneObject& prop =
            s.instantiate(copyOf, {p.ground.x, y, p.ground.y}, angleAxis(p.heading, kWorldUp));
        prop.setLocalScale(prop.localScale() * p.scale);
        prop.setParent(&object(), true);
    }
}

}  // namespace prowl
