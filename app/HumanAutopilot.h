#pragma once
// The human-like autopilot (--autopilot human): plays a level as a person with a thumb on the
// stick does, to measure whether people can win it (scripts/playtest).
//   - It sees what a player sees: the prey on the minimap (within its range of the lion).
//   - It reacts kReactionSeconds late: each frame it acts on what it saw that long ago.
//   - It steers toward where the prey was then, not where it is going, with an aiming error of up
//     to kAimNoiseDegrees either way, drawn afresh every kAimHoldSeconds from the run's seed.
//   - Its thumb stays on the stick at full tilt all level long, through jumps, bites and locks:
//     pushed up for a small turn, past the diagonal (a walk) for a sharp one. So the joystick's
//     events come as they do for a person.
//   - It taps the jump button when the prey it saw was closer than kJumpDistance.
// With no prey in sight it runs in a wide circle until one shows. While the joystick is away (a
// pause, a level's end) it leaves everything alone and forgets what it saw. Pilot.h says what it
// shares with the sure one.

#include <cstdint>
#include <deque>

#include "app/Pilot.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Random.h"

namespace prowl {

class HumanAutopilot final : public Pilot {
  public:
    static constexpr double kReactionSeconds = 0.25;
    static constexpr float kAimNoiseDegrees = 5.0f;
    static constexpr double kAimHoldSeconds = 0.5;
    // The stick's angle from straight up, degrees, per degree of heading error; and its most.
    static constexpr float kStickDegreesPerDegree = 1.5f;
    static constexpr float kMostStickDegrees = 75.0f;
    static constexpr double kSecondsBetweenJumps = 1.0;
    // Seen on the minimap: prey no farther than this when the level has no minimap.
    static constexpr float kSightWithoutMap = 60.0f;
    // The stick's angle while searching, degrees to the right of straight up.
    static constexpr float kSearchStickDegrees = 20.0f;

    explicit HumanAutopilot(std::uint64_t seed);

  protected:
    void play(Hands& hands, const Scene& scene, const SceneObject& lion, const Joystick& joystick) override;
    void away() override;

  private:
    // What the player saw on one frame: the lion's pose and the prey followed, if any.
    struct Sight {
        double time = 0.0;
        Vec3 lion{0.0f};
        float heading = 0.0f;
        bool preySeen = false;
        Vec3 prey{0.0f};
    };

    Sight look(const Scene& scene, const SceneObject& lion);
    SceneObject* followedPrey(const Scene& scene, const SceneObject& lion);
    float aimError(double now);
    Vec2 stickFor(const Sight& seen, double now);

    std::deque<Sight> seen_;
    Ref<SceneObject> prey_;
    Random random_;  // its own draws, so the game's are the same with or without it
    double aimUntil_ = -1.0;
    float aimError_ = 0.0f;
    double lastJump_ = -1e9;
};

}  // namespace prowl
