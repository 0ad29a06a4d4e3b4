#include "platform/ai/AI.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace prowl {
namespace {

// How much more fleeing counts than roaming while the prey runs: with the target straight behind
// the lion the prey runs straight away; with the target off to one side it runs away at an angle
// toward it.
constexpr float kFleeWeight = 1.5f;
// The slowest a prey goes while it turns, as a part of its speed.
constexpr float kMinTurningSpeed = 0.25f;
constexpr float kTinyDistance = 1e-4f;

Vec2 ground(Vec3 v) {
    return {v.x, v.z};
}

Vec2 unitOrZero(Vec2 v) {
    const float length = glm::length(v);
    return length > kTinyDistance ? v / length : Vec2(0.0f);
}

// The signed turn from heading `from` to heading `to`, -180..180 degrees.
float turnBetween(float from, float to) {
    const float d = wrapDegrees(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

}  // namespace

bool AI::decideToRun(Vec3 here, const SceneObject* threat, const AiTuning& tuning) const {
    if (!threat) return false;
    const float distance = glm::length(ground(threat->position() - here));
    if (distance < tuning.alertDistance) return true;
    if (distance > tuning.calmDistance) return false;
    return memory_.getBool(kRunItem);
}

void AI::step(SceneObject& body, const AiTuning& tuning, const SceneObject* threat, float dt) {
    const Vec3 here = body.position();
    const SceneObject* target = memory_.getObject(kTargetItem).get();
    const bool running = target && decideToRun(here, threat, tuning);
    memory_.setBool(kRunItem, running);
    if (!target) return;

    Vec2 wanted = unitOrZero(ground(target->position() - here));
    if (running) {
        const Vec2 away = unitOrZero(ground(here - threat->position()));
        const Vec2 blended = unitOrZero(wanted + kFleeWeight * away);
        wanted = blended == Vec2(0.0f) ? away : blended;
    }
    if (wanted == Vec2(0.0f)) return;  // standing on the target

    const float heading = body.heading();
    const float turn = turnBetween(heading, glm::degrees(std::atan2(wanted.x, wanted.y)));
    const float maxTurn = tuning.turnRate * dt;
    const float turned = std::clamp(turn, -maxTurn, maxTurn);
    const float newHeading = heading + turned;
    const float facing = std::max(kMinTurningSpeed, std::cos(glm::radians(turn - turned)));
    const float distance = (running ? tuning.runSpeed : tuning.walkSpeed) * facing * dt;
    const float h = glm::radians(newHeading);
    body.setRotation(angleAxis(newHeading, kWorldUp));
    body.setPosition(here + Vec3{std::sin(h), 0.0f, std::cos(h)} * distance);
}

}  // namespace prowl
