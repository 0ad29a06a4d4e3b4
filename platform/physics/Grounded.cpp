#include "platform/physics/Grounded.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/physics/ObstacleMap.h"
#include "platform/physics/Terrain.h"

namespace prowl {
namespace {

// Whether an animal may stand at (x, z): anywhere but in deep water. Cliffs hold nobody back: the
// prey steer clear of them, and a lion pressed into a fold of one climbs out rather than sticks.
bool wadeable(const Terrain& terrain, float x, float z) {
    return terrain.waterDepthAt(x, z) <= Terrain::kWadingDepth;
}

// wadeable, for a point whose ground height is known (Terrain::waterDepthAt's rule).
bool dry(const Terrain& terrain, float groundHeight) {
    const std::optional<float> water = terrain.waterHeight();
    return !water || std::max(0.0f, *water - groundHeight) <= Terrain::kWadingDepth;
}

// Where an object that moved from `from` to `to` ends up: `to` when it may stand there, else the
// part of the move along one axis that it may take, else back at `from`. `toHeight` is the
// ground's height under `to`, which the caller has already asked for.
Vec3 stepOnto(const Terrain& terrain, Vec3 from, Vec3 to, float toHeight) {
    if (dry(terrain, toHeight) || !wadeable(terrain, from.x, from.z)) return to;
    if (wadeable(terrain, to.x, from.z)) return {to.x, to.y, from.z};
    if (wadeable(terrain, from.x, to.z)) return {from.x, to.y, to.z};
    return {from.x, to.y, from.z};
}

// How far round an object the ground clear of obstacles is looked for, and how far the object
// goes before it looks again where the ground it found was not clear, world units.
constexpr float kWidestOpenGround = 10.0f;
constexpr float kLookAgainAfter = 1.0f;
// How far inside the open ground's edge the object must stand: for the rounding of pushOut's sums.
constexpr float kRounding = 1e-3f;

}  // namespace

bool GroundSystem::clearOfObstacles(Grounded& g, Vec2 p, const ObstacleMap& obstacles) {
    Grounded::OpenGround& open = g.open_;
    if (open.map == &obstacles && open.revision == obstacles.revision() && open.radius == g.radius) {
        const Vec2 off = p - open.centre;
        const float distance2 = glm::dot(off, off);
        const float room = open.reach - kRounding;
        if (room > 0.0f && distance2 <= room * room) return true;
        if (open.reach >= 0.0f && distance2 < kLookAgainAfter * kLookAgainAfter) return false;
    }
    open = {p, obstacles.clearReach(p, g.radius, kWidestOpenGround), &obstacles, obstacles.revision(),
            g.radius};
    return open.reach > kRounding;
}

void GroundSystem::step(Scene& scene) {
    const Terrain* terrain = scene.findComponent<Terrain>();
    if (!terrain) return;
    const ObstacleMap* obstacles = scene.engine().findService<ObstacleMap>();
    scene.each<Grounded>([terrain, obstacles](Grounded& g) {
        if (!g.activeAndEnabled()) return;
        SceneObject& o = g.object();
        Vec3 p = terrain->clampInside(o.position(), g.edgeMargin);
        // Mostly no rock is near: pushOut would leave the point as it is.
        if (obstacles && !clearOfObstacles(g, {p.x, p.z}, *obstacles)) {
            // A rock never pushes an animal into a lake: there the shore's rule wins, or a lion
            // between the two would be held fast.
            const Vec2 out = obstacles->pushOut({p.x, p.z}, g.radius);
            const Vec3 pushed = terrain->clampInside({out.x, p.y, out.y}, g.edgeMargin);
            const bool moved = pushed.x != p.x || pushed.z != p.z;  // mostly not: no rock is near
            if (moved && (wadeable(*terrain, pushed.x, pushed.z) || !wadeable(*terrain, p.x, p.z)))
                p = pushed;
        }
        const float height = terrain->heightAt(p.x, p.z);
        if (g.lastStand_) {
            const Vec3 stand = stepOnto(*terrain, *g.lastStand_, p, height);
            const bool whole = stand.x == p.x && stand.z == p.z;
            p = stand;
            p.y = (whole ? height : terrain->heightAt(p.x, p.z)) + g.offset;
        } else {
            p.y = height + g.offset;
        }
        o.setPosition(p);
        g.lastStand_ = p;
    });
}

}  // namespace prowl
