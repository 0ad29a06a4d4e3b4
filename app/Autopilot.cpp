#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/shared/SceneNames.h"
#include "platform/ai/AIRig.h"
#include "platform/engine/Engine.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"

namespace prowl {
namespace {

bool callsJump(const Button& button) {
    return std::any_of(button.onClick.begin(), button.onClick.end(), [](const HandlerRef& h) {
        return h.className == "LionControl" && h.method == "LionJumpButton";
    });
}

}  // namespace

float groundDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2{a.x - b.x, a.z - b.z});
}

float turnBetween(float from, float to) {
    const float d = wrapDegrees(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

bool JumpButtonTapper::tap(Scene& scene) {
    const UiScreen screen;
    Button* jump = nullptr;
    scene.each<Button>([&](Button& b) {
        const Widget* w = b.object().get<Widget>();
        if (!jump && w && b.activeAndEnabled() && w->visibleAlpha() > 0.0f && callsJump(b)) jump = &b;
    });
    if (!jump) return false;
    taps_.tap(scene, jump->object().get<Widget>()->rect(screen).centre(), screen);
    return true;
}

std::vector<SceneObject*> roamingPrey(const Scene& scene) {
    std::vector<SceneObject*> prey = scene.findAllWithTag(game::kEnemyTag);
    std::erase_if(prey, [](const SceneObject* p) {
        const AIRig* rig = p->getInChildren<AIRig>();
        return !rig || !rig->enabled();
    });
    return prey;
}

void Autopilot::drive(Scene& scene) {
    SceneObject* lion = scene.findWithTag(game::kPlayerTag);
    Joystick* joystick = scene.findComponent<Joystick>();
    if (!lion || !joystick) return;
    SceneObject* prey = choosePrey(scene, *lion);
    if (!prey) {
        joystick->release();
        return;
    }
    steer(*joystick, *lion, aimPoint(*lion, *prey));
    if (groundDistance(lion->position(), prey->position()) < kJumpDistance) tapJumpButton(scene);
}

SceneObject* chooseChase(const std::vector<SceneObject*>& candidates, Vec3 here, SceneObject* current) {
    SceneObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    bool currentStillThere = false;
    for (SceneObject* p : candidates) {
        const float d = groundDistance(here, p->position());
        if (!nearest || d < nearestDistance) {
            nearest = p;
            nearestDistance = d;
        }
        currentStillThere = currentStillThere || p == current;
    }
    if (currentStillThere &&
        nearestDistance >= Autopilot::kSwitchRatio * groundDistance(here, current->position()))
        return current;
    return nearest;
}

SceneObject* Autopilot::choosePrey(const Scene& scene, const SceneObject& lion) {
    SceneObject* chosen = chooseChase(roamingPrey(scene), lion.position(), prey_.get());
    if (chosen != prey_.get()) {
        prey_ = chosen;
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
    const float lead = std::min(groundDistance(lion.position(), now) / kLionPace, kMaxLeadSeconds);
    return now + velocity * lead;
}

void Autopilot::steer(Joystick& joystick, const SceneObject& lion, Vec3 aim) const {
    const Vec3 to = aim - lion.position();
    const float wanted = glm::degrees(std::atan2(to.x, to.z));
    const float error = turnBetween(lion.heading(), wanted);
    // Full ahead all the time: with y at 1 the stick always points up, so the lion runs.
    joystick.setStick({std::clamp(error / kFullTurnDegrees, -1.0f, 1.0f), 1.0f});
}

void Autopilot::tapJumpButton(Scene& scene) {
    const std::uint64_t frame = scene.engine().clock().frame;
    if (jumped_ && frame - lastJumpFrame_ < kFramesBetweenJumps) return;
    if (!jump_.tap(scene)) return;
    lastJumpFrame_ = frame;
    jumped_ = true;
}

}  // namespace prowl
