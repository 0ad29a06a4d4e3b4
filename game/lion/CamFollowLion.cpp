#include "game/lion/CamFollowLion.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/ObstacleMap.h"
#include "platform/physics/Terrain.h"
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

// A camera moved by something else since this step placed it is followed from where it is now.
constexpr float kPlacedTolerance = 1e-3f;
// Points along the line of sight tested against the ground.
constexpr int kGroundSamples = 24;

// The share 0..1 of the way from `look` to `eye` that stays clear of the ground: up to the last
// sample before the first below it. The room asked for grows from none at `look` (the lion stands
// on the ground) to CamFollowLion::kClearance at `eye`.
float clearOfGround(const Terrain& ground, Vec3 look, Vec3 eye) {
    // A point above the highest ground near the line of sight needs no look at the ground under
    // it: what is above that ceiling is above the ground, with the same room added. The box is a
    // little wider than the line, for the rounding of the points along it.
    constexpr float kRounding = 0.01f;
    const float ceiling =
        ground.ceilingOver(std::min(look.x, eye.x) - kRounding, std::min(look.z, eye.z) - kRounding,
                           std::max(look.x, eye.x) + kRounding, std::max(look.z, eye.z) + kRounding);
    for (int k = 1; k <= kGroundSamples; ++k) {
        const float t = static_cast<float>(k) / kGroundSamples;
        const Vec3 p = look + (eye - look) * t;
        if (p.y >= ceiling + CamFollowLion::kClearance * t) continue;
        if (p.y < ground.heightAt(p.x, p.z) + CamFollowLion::kClearance * t)
            return static_cast<float>(k - 1) / kGroundSamples;
    }
    return 1.0f;
}

// The player's follow distance: near, normal or far scale the content's distance and height.
float reachFactor(const Engine& engine) {
    constexpr float kFactors[] = {0.75f, 1.0f, 1.35f};
    const PlayerSettings* settings = engine.findService<PlayerSettings>();
    if (!settings) return 1.0f;
    // The settings read a stored value outside its range as its default, so this is in the table.
    const auto choice = static_cast<std::size_t>(settings->get(Setting::CameraDistance));
    assert(choice < std::size(kFactors) && "the camera distance is one of near, normal and far");
    return kFactors[choice];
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
    // Left where this step put it, the camera eases from its height before the correction.
    const bool leftAsPlaced = placed_ && glm::distance(camera.position(), *placed_) < kPlacedTolerance;
    const float startHeight = leftAsPlaced ? heightBeforeCorrection_ : camera.position().y;
    const float heading = mixAngle(camera.heading(), wantedHeading, rotationDamping * dt);
    const float y = mix(startHeight, wantedHeight, heightDamping * dt);

    const Vec3 behind = fromEuler({0.0f, heading, 0.0f}) * kForward * (distance * reach);
    const Vec3 place = targetPosition - behind;
    heightBeforeCorrection_ = y;
    placed_ = keptInView({place.x, y, place.z}, targetPosition, dt);
    camera.setPosition(*placed_);
    camera.lookAt(targetPosition, kWorldUp);
}

Vec3 CamFollowLion::keptInView(Vec3 eye, Vec3 look, float dt) {
    const Terrain* ground = scene().findComponent<Terrain>();
    const ObstacleMap* obstacles = scene().engine().findService<ObstacleMap>();
    float reach = obstacles ? obstacles->reachAlong(look, eye, kClearance) : 1.0f;
    if (ground) reach = std::min(reach, clearOfGround(*ground, look, eye));
    // In at once, out gently, so the view does not jump back and forth past a tree.
    reach_ = reach < reach_ ? reach : std::min(reach, reach_ + kEaseOut * dt);
    const float length = glm::distance(eye, look);
    if (length > 0.0f) reach_ = std::max(reach_, std::min(1.0f, kNearest / length));
    Vec3 p = look + (eye - look) * reach_;
    if (ground) p.y = std::max(p.y, ground->heightAt(p.x, p.z) + kClearance);
    return p;
}

}  // namespace prowl::game
