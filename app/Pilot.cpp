/*
 * Gives both pilots their common ground: drive() decides whether a level is in play and passes the
 * frame to play() or away(), and the helpers choose a prey, measure distances and turns, and
 * append stick and tap events to that frame's Hands. The one thing kept between frames here is the
 * list of roaming prey, good while the scene's revision and the component switches stay the same.
 */
#include "app/Pilot.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/shared/SceneNames.h"
#include "platform/ai/AIRig.h"
#include "platform/engine/Math.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace prowl {
namespace {

// Matches by name, so renaming the class or the method means changing it here too.
bool callsJump(const std::vector<HandlerRef>& handlers) {
    return std::any_of(handlers.begin(), handlers.end(), [](const HandlerRef& h) {
        return h.className == "LionControl" && h.method == "LionJumpButton";
    });
}

bool callsJump(const Button& button) {
    return callsJump(button.onPress) || callsJump(button.onClick);
}

}  // namespace

Hands Pilot::drive(const Scene& scene) {
    Hands hands;
    const SceneObject* lion = scene.findWithTag(game::kPlayerTag);
    const Joystick* joystick = scene.findComponent<Joystick>();
    if (lion && joystick)
        play(hands, scene, *lion, *joystick);
    else
        away();
    return hands;
}

const std::vector<SceneObject*>& Pilot::roaming(const Scene& scene) {
    if (roamingAt_ != scene.revision() || roamingWith_ != Component::switches()) {
        roamingAt_ = 0;  // until the list is in place, should an allocation fail
        roaming_ = roamingPrey(scene);
        roamingAt_ = scene.revision();
        roamingWith_ = Component::switches();
    }
    return roaming_;
}

float groundDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2{a.x - b.x, a.z - b.z});
}

float turnBetween(float from, float to) {
    // Goes the short way round: from 350 to 10 is 20, from 10 to 350 is -20.
    const float d = wrapDegrees(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

void moveStick(Hands& hands, const Joystick& joystick, Vec2 wanted) {
    // Compared in limited form, since a `wanted` beyond the stick's range might never match and
    // would send an event every frame.
    if (joystick.stick() != Joystick::limited(wanted))
        hands.push_back({.kind = InputEvent::Kind::Stick, .at = wanted});
}

bool tapJumpButton(Hands& hands, const Scene& scene) {
    const Button* jump = nullptr;
    scene.each<Button>([&](const Button& b) {
        const Widget* w = b.object().get<Widget>();
        // Keeps the first button that passes every test; one faded to nothing does not count.
        if (!jump && w && b.activeAndEnabled() && w->visibleAlpha() > 0.0f && callsJump(b)) jump = &b;
    });
    if (!jump) return false;
    // By its path, which names this one button: a tap lands on its middle as the screen lays it out.
    hands.push_back({.kind = InputEvent::Kind::Tap, .name = jump->object().path()});
    return true;
}

std::vector<SceneObject*> roamingPrey(const Scene& scene) {
    std::vector<SceneObject*> prey = scene.findAllWithTag(game::kEnemyTag);
    // An object with no AIRig is dropped as well.
    std::erase_if(prey, [](const SceneObject* p) {
        const AIRig* rig = p->getInChildren<AIRig>();
        return !rig || !rig->enabled();
    });
    return prey;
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
    // With the current prey at 10, another at 6 leaves the chase alone (6 is not under 5) and one
    // at 4 takes it over. `current` is read only once found among the candidates, so it may be
    // null or out of the list. With no candidates the result is null.
    if (currentStillThere &&
        nearestDistance >= Pilot::kSwitchRatio * groundDistance(here, current->position()))
        return current;
    return nearest;
}

}  // namespace prowl
