#include "platform/ai/AiSystem.h"

#include <glm/geometric.hpp>

#include "platform/ai/AIRig.h"

namespace prowl {
namespace {

const SceneObject* nearest(const std::vector<SceneObject*>& candidates, const SceneObject& from) {
    const SceneObject* best = nullptr;
    float bestDistance = 0.0f;
    for (const SceneObject* c : candidates) {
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
    const std::vector<SceneObject*> threats = scene.findAllWithTag(kThreatTag);
    scene.each<AIRig>([&](AIRig& rig) {
        if (!rig.activeAndEnabled()) return;
        SceneObject& body = rig.body();
        if (body.destroying()) return;
        rig.ai().step(body, rig.tuning(), nearest(threats, body), dt);
    });
}

}  // namespace prowl
