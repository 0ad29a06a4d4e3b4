/*
 * Turns a camera about a centre fixed at start, by an angle in proportion to the frame's time.
 */
#include "game/lion/OrbitCamera.h"

#include "platform/engine/SceneObject.h"

namespace prowl::game {
namespace {
constexpr float kDegreesPerSecond = 20.0f;
}

void OrbitCamera::onStart() {
    point = target->position();
    object().lookAt(point, kWorldUp);
}

void OrbitCamera::onFrame() {
    // A frame of 0.02 s turns it by 0.02 x 20 x 2.5 = 1 degree.
    const float angle = deltaTime() * kDegreesPerSecond * speedMod;
    object().rotateAround(point, kWorldUp, angle);
}

}  // namespace prowl::game
