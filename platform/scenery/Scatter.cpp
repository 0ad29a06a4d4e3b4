#include "platform/scenery/Scatter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Terrain.h"

namespace prowl {

std::vector<Scatter::Placement> Scatter::placements() const {
    Random random(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
    const float inner = std::max(0.0f, innerRadius);
    const float outer = std::max(inner, outerRadius);
    const float smallest = std::min(scaleRange.x, scaleRange.y);
    const float largest = std::max(scaleRange.x, scaleRange.y);
    std::vector<Placement> placed;
    for (int copy = 0; copy < count; ++copy) {
        for (int attempt = 0; attempt < kTriesPerCopy; ++attempt) {
            // Uniform over the ring's area, not its radius, so the outer edge is not sparser.
            const float r = std::sqrt(random.between(inner * inner, outer * outer));
            const float angle = glm::radians(random.between(0.0f, 360.0f));
            const Vec2 p = centre + r * Vec2{std::sin(angle), std::cos(angle)};
            const float heading = random.between(0.0f, 360.0f);
            const float scale = random.between(smallest, largest);
            if (!hasRoomAt(p, placed)) continue;
            placed.push_back({p, heading, scale});
            break;
        }
    }
    return placed;
}

bool Scatter::hasRoomAt(Vec2 p, const std::vector<Placement>& placed) const {
    for (const Vec3& area : clearAreas)
        if (glm::distance(p, Vec2{area.x, area.y}) < area.z) return false;
    return std::none_of(placed.begin(), placed.end(),
                        [&](const Placement& other) { return glm::distance(p, other.ground) < spacing; });
}

void Scatter::onCreate() {
    const Template& copyOf = prefab.require();
    Scene& s = scene();
    const Terrain* ground = s.findComponent<Terrain>();
    const float fallbackHeight = object().position().y;
    for (const Placement& p : placements()) {
        if (ground && ground->waterDepthAt(p.ground.x, p.ground.y) > 0.0f) continue;  // no tree in a lake
        const float y = ground ? ground->heightAt(p.ground.x, p.ground.y) : fallbackHeight;
        SceneObject& prop = s.instantiate(copyOf, {p.ground.x, y, p.ground.y}, angleAxis(p.heading, kWorldUp));
        prop.setLocalScale(prop.localScale() * p.scale);
        prop.setParent(&object(), true);
    }
}

}  // namespace prowl
