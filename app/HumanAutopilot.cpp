/*
 * Queues a sight of the scene on each frame in play and acts on the one at the queue's front, so
 * the stick and the jump both follow past positions, while the aim's hold and the jump's spacing
 * run on the present time. The prey followed and the aiming error carry over between frames;
 * leaving play clears only the queue.
 */
#include "app/HumanAutopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Minimap.h"

namespace prowl {
namespace {

// Sine is x and cosine y: 0 gives (0, 1), straight up, and 90 gives (1, 0). The length is 1, full
// tilt.
Vec2 stickAt(float degreesRightOfUp) {
    const float a = glm::radians(degreesRightOfUp);
    return {portable::sin(a), portable::cos(a)};
}

}  // namespace

HumanAutopilot::HumanAutopilot(std::uint64_t seed) : random_(seed ^ 0x68756d616eull) {}

void HumanAutopilot::away() {
    seen_.clear();  // a pause or a level's end: what was seen before is no help after
}

void HumanAutopilot::play(Hands& hands, const Scene& scene, const SceneObject& lion,
                          const Joystick& joystick) {
    const double now = scene.engine().clock().gameTime;
    seen_.push_back(look(scene, lion));
    // Act on the newest sight that is at least the reaction time old.
    const double reactedBy = now - kReactionSeconds + 1e-9;
    while (seen_.size() > 1 && seen_[1].time <= reactedBy) seen_.pop_front();
    // With sights at 0.70, 0.75, 0.80 and later, and now at 1.0, 0.70 was dropped because 0.75 is
    // old enough too. The loop leaves at least one sight, so front() is valid.
    const Sight& acted = seen_.front();
    if (acted.time > reactedBy) return;  // nothing seen long enough ago: the thumb is not down yet

    moveStick(hands, joystick, stickFor(acted, now));
    if (acted.preySeen && groundDistance(acted.lion, acted.prey) < kJumpDistance &&
        now - lastJump_ >= kSecondsBetweenJumps && tapJumpButton(hands, scene))
        lastJump_ = now;
}

HumanAutopilot::Sight HumanAutopilot::look(const Scene& scene, const SceneObject& lion) {
    Sight sight{.time = scene.engine().clock().gameTime, .lion = lion.position(), .heading = lion.heading()};
    if (const SceneObject* prey = followedPrey(scene, lion)) {
        sight.preySeen = true;
        sight.prey = prey->position();
    }
    return sight;
}

SceneObject* HumanAutopilot::followedPrey(const Scene& scene, const SceneObject& lion) {
    const Minimap* map = scene.findComponent<Minimap>();
    const float sight = map ? map->range : kSightWithoutMap;
    std::vector<SceneObject*> inSight = roaming(scene);
    // Filters a copy: the list roaming() keeps for later frames stays whole.
    std::erase_if(inSight, [&](const SceneObject* p) {
        return groundDistance(lion.position(), p->position()) > sight;
    });
    SceneObject* chosen = chooseChase(inSight, lion.position(), prey_.get());
    prey_ = chosen;
    return chosen;
}

float HumanAutopilot::aimError(double now) {
    if (now >= aimUntil_) {
        aimError_ = random_.between(-1.0f, 1.0f) * kAimNoiseDegrees;
        aimUntil_ = now + kAimHoldSeconds;
    }
    return aimError_;
}

Vec2 HumanAutopilot::stickFor(const Sight& seen, double now) {
    if (!seen.preySeen) return stickAt(kSearchStickDegrees);
    const Vec3 to = seen.prey - seen.lion;
    const float bearing = glm::degrees(portable::atan2(to.x, to.z));
    // An error of 20 degrees puts the stick 30 to the right; one of 60 would give 90 and is held
    // at 75.
    const float error = turnBetween(seen.heading, bearing) + aimError(now);
    return stickAt(std::clamp(error * kStickDegreesPerDegree, -kMostStickDegrees, kMostStickDegrees));
}

}  // namespace prowl
