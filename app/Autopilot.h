#pragma once
// The autopilots play a level with nothing but the joystick's stick and taps on the jump button,
// as a player's hands would: they read the scene and answer with input events, which App posts
// through its one input path like a device's (so --record writes them, and a replay of an
// autopilot's run needs no autopilot). They never change the scene themselves. Pilot is what App
// drives; HumanAutopilot.h has the one that plays like a person (--autopilot human).
//
// Autopilot (--autopilot) is the sure one, with no delay and perfect aim. Before each frame it picks a prey
// still roaming (the nearest, kept until it is caught or another comes much nearer), aims a little ahead of
// where the prey is going, turns toward that point with the stick's x while it runs with the stick's y, and
// taps the jump button when the prey is close. Outside a level (no lion, or no active joystick: the menu, a
// pause, a level's end) it holds nothing and taps nothing.

#include <cstdint>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputEvent.h"

namespace prowl {

class Joystick;

// The prey of the scene still roaming: objects tagged "Enemy" whose AI is on (a catch switches a
// prey's AI off at once, a second before the prey goes).
std::vector<SceneObject*> roamingPrey(const Scene& scene);

// Which of `candidates` to chase from `here`: the nearest, but `current` while it is still one of
// them and the nearest is not much nearer (under Autopilot::kSwitchRatio of its distance).
SceneObject* chooseChase(const std::vector<SceneObject*>& candidates, Vec3 here, SceneObject* current);

// The ground distance of two points (x and z).
float groundDistance(Vec3 a, Vec3 b);
// The signed turn from heading `from` to heading `to`, -180..180 degrees.
float turnBetween(float from, float to);

// What a player's hands do: the events for the frame about to run.
using Hands = std::vector<InputEvent>;

// A player's hands for one frame at a time.
class Pilot {
  public:
    virtual ~Pilot() = default;
    // The stick's move (and maybe a tap on the jump button) for the frame about to run.
    virtual Hands drive(const Scene& scene) = 0;
};

// Moves `joystick`'s stick to `wanted`, unless it holds that already: a thumb kept still makes no
// event, and the stick is the same as if it were set on every frame.
void moveStick(Hands& hands, const Joystick& joystick, Vec2 wanted);
// Taps the jump button as a finger would: the button drawn, if one shows and calls the jump.
// Returns whether it did.
bool tapJumpButton(Hands& hands, const Scene& scene);

class Autopilot final : public Pilot {
  public:
    // A heading error this large, degrees, puts the stick fully to the side.
    static constexpr float kFullTurnDegrees = 30.0f;
    // The lion's pace at a full stick forward, world units per second, for aiming ahead.
    static constexpr float kLionPace = 10.0f;
    // Aims at most this far ahead of the prey, seconds of its movement.
    static constexpr float kMaxLeadSeconds = 1.0f;
    // A prey nearer than this, world units, gets the jump.
    static constexpr float kJumpDistance = 4.0f;
    // Frames between two taps on the jump button.
    static constexpr std::uint64_t kFramesBetweenJumps = 60;
    // Another prey takes over the chase when it is nearer than this part of the current one's distance.
    static constexpr float kSwitchRatio = 0.5f;

    Hands drive(const Scene& scene) override;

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
