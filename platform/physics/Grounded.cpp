#include "platform/physics/Grounded.h"

#include "platform/physics/ObstacleMap.h"
#include "platform/physics/Terrain.h"

namespace prowl {
namespace {

// Whether an animal may stand at (x, z): anywhere but in deep water. Cliffs hold nobody back: the
// prey steer clear of them, and a lion pressed into a fold of one climbs out rather than sticks.
bool wadeable(const Terrain& terrain, float x, float z) {
    return terrain.waterDepthAt(x, z) <= Terrain::kWadingDepth;
}

// Where an object that moved from `from` to `to` ends up: `to` when it may stand there, else the
// part of the move along one axis that it may take, else back at `from`.
Vec3 stepOnto(const Terrain& terrain, Vec3 from, Vec3 to) {
    if (wadeable(terrain, to.x, to.z) || !wadeable(terrain, from.x, from.z)) return to;
    if (wadeable(terrain, to.x, from.z)) return {to.x, to.y, from.z};
    if (wadeable(terrain, from.x, to.z)) return {from.x, to.y, to.z};
    return {from.x, to.y, from.z};
}

}  // namespace

void GroundSystem::step(Scene& scene) {
    const Terrain* terrain = scene.findComponent<Terrain>();
    if (!terrain) return;
    const ObstacleMap* obstacles = scene.engine().findService<ObstacleMap>();
    scene.each<Grounded>([terrain, obstacles](Grounded& g) {
        if (!g.activeAndEnabled()) return;
        SceneObject& o = g.object();
        Vec3 p = terrain->clampInside(o.position(), g.edgeMargin);
        if (obstacles) {
            // A rock never pushes an animal into a lake: there the shore's rule wins, or a lion
            // between the two would be held fast.
            const Vec2 out = obstacles->pushOut({p.x, p.z}, g.radius);
            const Vec3 pushed = terrain->clampInside({out.x, p.y, out.y}, g.edgeMargin);
            if (wadeable(*terrain, pushed.x, pushed.z) || !wadeable(*terrain, p.x, p.z)) p = pushed;
        }
        if (g.lastStand_) p = stepOnto(*terrain, *g.lastStand_, p);
        p.y = terrain->heightAt(p.x, p.z) + g.offset;
        o.setPosition(p);
        g.lastStand_ = p;
    });
}

}  // namespace prowl
