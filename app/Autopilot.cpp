/*
 * Each play call picks a prey, estimates its velocity from where it stood at the previous call,
 * and turns that into a stick position and perhaps a jump tap. choosePrey must run before
 * aimPoint, because it clears the tracking flag when the target changes.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"

namespace prowl {

void Autopilot::play(Hands& hands, const Scene& scene, const SceneObject& lion, const Joystick& joystick) {
    const SceneObject* prey = choosePrey(scene, lion);
    if (!prey) {
        moveStick(hands, joystick, {0.0f, 0.0f});
        return;
    }
    moveStick(hands, joystick, steer(lion, aimPoint(lion, *prey)));
    if (groundDistance(lion.position(), prey->position()) < kJumpDistance) jump(hands, scene);
}

SceneObject* Autopilot::choosePrey(const Scene& scene, const SceneObject& lion) {
    SceneObject* chosen = chooseChase(roaming(scene), lion.position(), prey_.get());
    if (chosen != prey_.get()) {
        prey_ = chosen;
        // The stored position belongs to the previous prey; measured against it, the new one would
        // seem to leap across the level.
        preyTracked_ = false;
    }
    return chosen;
}

Vec3 Autopilot::aimPoint(const SceneObject& lion, const SceneObject& prey) {
    const Vec3 now = prey.position();
    const float dt = prey.scene().engine().deltaTime();
    const Vec3 velocity = preyTracked_ && dt > 0.0f ? (now - preyLastPosition_) / dt : Vec3(0.0f);
    preyLastPosition_ = now;
    preyTracked_ = true;
    // A prey 5 units away gets 5 / 10 = 0.5 s of lead; from 10 units on it stays at 1 s.
    const float lead = std::min(groundDistance(lion.position(), now) / kLionPace, kMaxLeadSeconds);
    return now + velocity * lead;
}

Vec2 Autopilot::steer(const SceneObject& lion, Vec3 aim) const {
    const Vec3 to = aim - lion.position();
    const float wanted = glm::degrees(portable::atan2(to.x, to.z));
    // An error of 15 degrees gives x = 0.5.
    const float error = turnBetween(lion.heading(), wanted);
    // Full ahead all the time: with y at 1 the stick always points up, so the lion runs.
    return {std::clamp(error / kFullTurnDegrees, -1.0f, 1.0f), 1.0f};
}

void Autopilot::jump(Hands& hands, const Scene& scene) {
    const std::uint64_t frame = scene.engine().clock().frame;
    // Without jumped_, the first tap would have to wait for frame 60.
    if (jumped_ && frame - lastJumpFrame_ < kFramesBetweenJumps) return;
    if (!tapJumpButton(hands, scene)) return;
    lastJumpFrame_ = frame;
    jumped_ = true;
}

}  // namespace prowl
