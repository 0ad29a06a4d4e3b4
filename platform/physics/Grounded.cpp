#include "platform/physics/Grounded.h"

#include "platform/physics/Terrain.h"

namespace prowl {

void GroundSystem::step(Scene& scene) {
    const Terrain* terrain = scene.findComponent<Terrain>();
    if (!terrain) return;
    scene.each<Grounded>([terrain](Grounded& g) {
        if (!g.activeAndEnabled()) return;
        SceneObject& o = g.object();
        Vec3 p = terrain->clampInside(o.position(), g.edgeMargin);
        p.y = terrain->heightAt(p.x, p.z) + g.offset;
        o.setPosition(p);
    });
}

}  // namespace prowl
