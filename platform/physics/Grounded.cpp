#include "platform/physics/Grounded.h"

#include "platform/physics/ObstacleMap.h"
#include "platform/physics/Terrain.h"

namespace prowl {
namespace {

// Where an object that moved from `from` to `to` ends up: `to` when it can stand there, else the
// walkable part of the move along one axis, else back at `from`.
Vec3 stepOnto(const Terrain& terrain, Vec3 from, Vec3 to) {
    if (terrain.walkable(to.x, to.z) || !terrain.walkable(from.x, from.z)) return to;
    if (terrain.walkable(to.x, from.z)) return {to.x, to.y, from.z};
    if (terrain.walkable(from.x, to.z)) return {from.x, to.y, to.z};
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
            const Vec2 out = obstacles->pushOut({p.x, p.z}, g.radius);
            p = terrain->clampInside({out.x, p.y, out.y}, g.edgeMargin);
        }
        if (g.lastStand_) p = stepOnto(*terrain, *g.lastStand_, p);
        p.y = terrain->heightAt(p.x, p.z) + g.offset;
        o.setPosition(p);
        g.lastStand_ = p;
    });
}

}  // namespace prowl
