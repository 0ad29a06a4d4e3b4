/*
 * Steps the AI of the enabled rigs on active objects: each gets the nearest threat, the terrain,
 * the obstacles and its body's radius. The threat list and the feet table are kept between frames
 * and rebuilt when the scene's revision moves, the feet also when Component::switches() does.
 */
#include "platform/ai/AiSystem.h"

#include <glm/geometric.hpp>

#include "platform/ai/AIRig.h"
#include "platform/physics/Grounded.h"

namespace prowl {
namespace {

const SceneObject* nearest(const std::vector<SceneObject*>& candidates, const SceneObject& from) {
    const SceneObject* best = nullptr;
    float bestDistance = 0.0f;
    for (const SceneObject* c : candidates) {
        // A body that carries the threat tag itself would otherwise be its own nearest threat, at
        // distance 0.
        if (c == &from) continue;
        const float d = glm::distance(c->position(), from.position());
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

void AiSystem::step(Scene& scene) {
    const float dt = scene.engine().deltaTime();
    if (threatsOf_ != scene.revision()) {
        threats_ = scene.findAllWithTag(kThreatTag);
        threatsOf_ = scene.revision();
    }
    const std::vector<SceneObject*>& threats = threats_;
    if (feetAt_ != scene.revision() || feetWith_ != Component::switches()) {
        feet_.clear();  // a body may have moved or got its Grounded since
        feetAt_ = scene.revision();
        feetWith_ = Component::switches();
    }
    Surroundings around{scene.findComponent<Terrain>(), scene.engine().findService<ObstacleMap>()};
    scene.each<AIRig>([&](AIRig& rig) {
        if (!rig.activeAndEnabled()) return;
        SceneObject& body = rig.body();
        if (body.destroying()) return;
        const Handle h = rig.handle();
        if (h.index >= feet_.size()) feet_.resize(h.index + 1);
        Feet& kept = feet_[h.index];
        // A body without Grounded is kept as found with a null pointer, so it isn't searched
        // again; another generation means the index now belongs to another rig.
        if (!kept.found || kept.generation != h.generation) kept = {h.generation, true, body.get<Grounded>()};
        const Grounded* feet = kept.feet;
        // All rigs share `around`, so without the default a body lacking Grounded would take the
        // radius of the rig before it.
        around.bodyRadius = feet ? feet->radius : Surroundings{}.bodyRadius;
        rig.ai().step(body, rig.tuning(), nearest(threats, body), around, dt);
    });
}

}  // namespace prowl
