#pragma once
// The sure autopilot (--autopilot), with no delay and perfect aim. Before each frame it picks a
// prey still roaming (the nearest, kept until it is caught or another comes much nearer), aims a
// little ahead of where the prey is going, turns toward that point with the stick's x while it runs
// with the stick's y, and taps the jump button when the prey is close. Pilot.h says what it shares
// with the human-like one.

#include <cstdint>

#include "app/Pilot.h"
#include "platform/engine/Handle.h"

namespace prowl {

class Autopilot final : public Pilot {
  public:
    // A heading error this large, degrees, puts the stick fully to the side.
    static constexpr float kFullTurnDegrees = 30.0f;
    // The lion's pace at a full stick forward, world units per second, for aiming ahead.
    static constexpr float kLionPace = 10.0f;
    // Aims at most this far ahead of the prey, seconds of its movement.
    static constexpr float kMaxLeadSeconds = 1.0f;
    // Frames between two taps on the jump button.
    static constexpr std::uint64_t kFramesBetweenJumps = 60;

  protected:
    void play(Hands& hands, const Scene& scene, const SceneObject& lion, const Joystick& joystick) override;

  private:
    SceneObject* choosePrey(const Scene& scene, const SceneObject& lion);
    Vec3 aimPoint(const SceneObject& lion, const SceneObject& prey);
    Vec2 steer(const SceneObject& lion, Vec3 aim) const;
    void jump(Hands& hands, const Scene& scene);

    Ref<SceneObject> prey_;
    Vec3 preyLastPosition_{0.0f};
    bool preyTracked_ = false;
    std::uint64_t lastJumpFrame_ = 0;
    bool jumped_ = false;
};

}  // namespace prowl
