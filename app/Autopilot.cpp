/*
 * Reads the scene before a frame and answers with the input events of a player chasing prey.
 * drive() picks a target, estimates its velocity from how far it moved since the last call, steers
 * at a point ahead of it and taps jump when it is near. The target, its last position and the last
 * jump's frame are kept between calls. The velocity divides by one frame's time, so drive() has to
 * be called once for each frame.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/shared/SceneNames.h"
#include "platform/ai/AIRig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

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

// Relies on wrapDegrees giving 0 to 360. From 350 to 10 the turn is 20; from 10 to 350 it wraps to
// 340 and becomes -20, the shorter way round.
float turnBetween(float from, float to) {
    const float d = wrapDegrees(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

void moveStick(Hands& hands, const Joystick& joystick, Vec2 wanted) {
    // Compared with the limited value, which is what the joystick ends up holding; a wish beyond
    // the limit would otherwise make an event on every frame.
    if (joystick.stick() != Joystick::limited(wanted))
        hands.push_back({.kind = InputEvent::Kind::Stick, .at = wanted});
}

bool tapJumpButton(Hands& hands, const Scene& scene) {
    const Button* jump = nullptr;
    scene.each<Button>([&](const Button& b) {
        const Widget* w = b.object().get<Widget>();
        if (!jump && w && b.activeAndEnabled() && w->visibleAlpha() > 0.0f && callsJump(b)) jump = &b;
    });
    if (!jump) return false;
    // By its path, which names this one button: a tap lands on its middle as the screen lays it out.
    hands.push_back({.kind = InputEvent::Kind::Tap, .name = jump->object().path()});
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

Hands Autopilot::drive(const Scene& scene) {
    Hands hands;
    const SceneObject* lion = scene.findWithTag(game::kPlayerTag);
    const Joystick* joystick = scene.findComponent<Joystick>();
    if (!lion || !joystick) return hands;
    const SceneObject* prey = choosePrey(scene, *lion);
    if (!prey) {
        // Centres the stick, or the lion would go on running with the last one set.
        moveStick(hands, *joystick, {0.0f, 0.0f});
        return hands;
    }
    moveStick(hands, *joystick, steer(*lion, aimPoint(*lion, *prey)));
    if (groundDistance(lion->position(), prey->position()) < kJumpDistance) jump(hands, scene);
    return hands;
}

// The ratio stops the chase from flipping between two prey at similar distances. With the current
// one at 10, another at 6 is ignored (6 is at least 5) and one at 4 takes over. `current` is read
// only after it was found among the candidates, so it may be null or out of the list. No
// candidates give null.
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
        // The last position belongs to the old prey; keeping it would turn the gap between the two
        // animals into a huge velocity.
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
    // The lead is the time the lion needs to get there: 5 units away gives 0.5 seconds, and 30
    // units is capped at 1.
    const float lead = std::min(groundDistance(lion.position(), now) / kLionPace, kMaxLeadSeconds);
    return now + velocity * lead;
}

Vec2 Autopilot::steer(const SceneObject& lion, Vec3 aim) const {
    const Vec3 to = aim - lion.position();
    // With x before z, heading 0 looks along +z and 90 along +x. An error of 15 degrees gives a
    // stick x of 0.5, and -45 is clamped to -1.
    const float wanted = glm::degrees(portable::atan2(to.x, to.z));
    const float error = turnBetween(lion.heading(), wanted);
    // Full ahead all the time: with y at 1 the stick always points up, so the lion runs.
    return {std::clamp(error / kFullTurnDegrees, -1.0f, 1.0f), 1.0f};
}

void Autopilot::jump(Hands& hands, const Scene& scene) {
    const std::uint64_t frame = scene.engine().clock().frame;
    // jumped_ lets the first tap go out at once, even before frame 60. The wait starts only after
    // a real tap, so a hidden button is tried again on the next frame.
    if (jumped_ && frame - lastJumpFrame_ < kFramesBetweenJumps) return;
    if (!tapJumpButton(hands, scene)) return;
    lastJumpFrame_ = frame;
    jumped_ = true;
}

}  // namespace prowl
