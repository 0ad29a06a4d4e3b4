#include "game/lion/CamFollowLion.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"

namespace prowl::game {

float mix(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float mixAngle(float a, float b, float t) {
    const float x = b - a;
    float d = std::clamp(x - std::floor(x / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return a + d * std::clamp(t, 0.0f, 1.0f);
}

void CamFollowLion::onAfterFrame() {
    const SceneObject* followed = target.get();
    if (!followed) return;  // nothing to follow: the camera stays where it is
    const float dt = deltaTime();
    const Vec3 targetPosition = followed->position();
    const float wantedHeading = followed->heading();
    const float wantedHeight = targetPosition.y + height;

    SceneObject& camera = object();
    const float heading = mixAngle(camera.heading(), wantedHeading, rotationDamping * dt);
    const float y = mix(camera.position().y, wantedHeight, heightDamping * dt);

    const Vec3 behind = fromEuler({0.0f, heading, 0.0f}) * kForward * distance;
    const Vec3 place = targetPosition - behind;
    camera.setPosition({place.x, y, place.z});
    camera.lookAt(targetPosition, kWorldUp);
}

}  // namespace prowl::game
