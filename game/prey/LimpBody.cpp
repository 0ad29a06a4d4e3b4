#include "game/prey/LimpBody.h"

#include <glm/geometric.hpp>

#include "game/shared/SceneNames.h"
#include "platform/engine/Scene.h"

namespace prowl::game {

void LimpBody::onCreate() {
    const SceneObject* lion = scene().findWithTag(kPlayerTag);
    if (!lion) return;
    const Vec3 from = lion->position();
    Vec3 offset = object().position() - from;
    offset.y = 0.0f;
    if (glm::length(offset) > clearance + kNearSlack) return;
    // Off the lion's jaws on the side the prey was caught, where the follow camera sees it.
    const Vec3 right = fromEuler({0.0f, lion->heading(), 0.0f}) * Vec3(1.0f, 0.0f, 0.0f);
    const float side = glm::dot(offset, right) < 0.0f ? -1.0f : 1.0f;
    const float heading = lion->heading() + side * kSideDegrees;
    object().setPosition(from + fromEuler({0.0f, heading, 0.0f}) * Vec3(0.0f, 0.0f, clearance));
    // Across that line, its back to the lion, so its legs point away from it.
    object().setRotation(fromEuler({0.0f, heading + side * 90.0f, 0.0f}));
}

}  // namespace prowl::game
