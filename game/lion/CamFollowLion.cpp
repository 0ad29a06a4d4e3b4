#include "game/lion/CamFollowLion.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/store/PlayerSettings.h"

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

namespace {

// The player's follow distance: near, normal or far scale the content's distance and height.
float reachFactor(const Engine& engine) {
    constexpr float kFactors[] = {0.75f, 1.0f, 1.35f};
    const PlayerSettings* settings = engine.findService<PlayerSettings>();
    return settings ? kFactors[static_cast<std::size_t>(settings->get(Setting::CameraDistance))] : 1.0f;
}

}  // namespace

void CamFollowLion::onAfterFrame() {
    const SceneObject* followed = target.get();
    if (!followed) return;  // nothing to follow: the camera stays where it is
    const float dt = deltaTime();
    const Vec3 targetPosition = followed->position();
    const float wantedHeading = followed->heading();
    const float reach = reachFactor(engine());
    const float wantedHeight = targetPosition.y + height * reach;

    SceneObject& camera = object();
    const float heading = mixAngle(camera.heading(), wantedHeading, rotationDamping * dt);
    const float y = mix(camera.position().y, wantedHeight, heightDamping * dt);

    const Vec3 behind = fromEuler({0.0f, heading, 0.0f}) * kForward * (distance * reach);
    const Vec3 place = targetPosition - behind;
    camera.setPosition({place.x, y, place.z});
    camera.lookAt(targetPosition, kWorldUp);
}

}  // namespace prowl::game
