#pragma once
// What the two autopilots share. They play a level with nothing but the joystick's stick and taps
// on the jump button, as a player's hands would: they read the scene and answer with input events,
// which App posts through its one input path like a device's (so --record writes them, and a
// replay of an autopilot's run needs no autopilot). They never change the scene themselves.
// Pilot is what App drives; Autopilot.h has the sure one (--autopilot), HumanAutopilot.h the one
// that plays like a person (--autopilot human).

#include <cstdint>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/input/InputEvent.h"

namespace prowl {

class Joystick;

// What a player's hands do: the events for the frame about to run.
using Hands = std::vector<InputEvent>;

// A player's hands for one frame at a time.
class Pilot {
  public:
    // A prey nearer than this, world units, gets the jump.
    static constexpr float kJumpDistance = 4.0f;
    // Another prey takes over the chase when it is nearer than this part of the current one's distance.
    static constexpr float kSwitchRatio = 0.5f;

    virtual ~Pilot() = default;
    // The stick's move (and maybe a tap on the jump button) for the frame about to run. Outside a
    // level in play (no lion, or no active joystick: the menu, a pause, a level's end) the hands
    // hold nothing and tap nothing.
    Hands drive(const Scene& scene);

  protected:
    // The hands for a frame of a level in play: `lion` is the one the player steers, `joystick`
    // its stick.
    virtual void play(Hands& hands, const Scene& scene, const SceneObject& lion,
                      const Joystick& joystick) = 0;
    // A frame away from a level in play.
    virtual void away() {}
    // roamingPrey(scene), looked for again only once the scene's revision or a component's switch
    // has moved (a catch switches the prey's AI off): the pilots ask for it on every frame.
    const std::vector<SceneObject*>& roaming(const Scene& scene);

  private:
    std::vector<SceneObject*> roaming_;
    std::uint64_t roamingAt_ = 0, roamingWith_ = 0;  // no scene's revision is 0
};

// The prey of the scene still roaming: objects tagged "Enemy" whose AI is on (a catch switches a
// prey's AI off at once, a second before the prey goes).
std::vector<SceneObject*> roamingPrey(const Scene& scene);

// Which of `candidates` to chase from `here`: the nearest, but `current` while it is still one of
// them and the nearest is not much nearer (under Pilot::kSwitchRatio of its distance).
SceneObject* chooseChase(const std::vector<SceneObject*>& candidates, Vec3 here, SceneObject* current);

// The ground distance of two points (x and z).
float groundDistance(Vec3 a, Vec3 b);
// The signed turn from heading `from` to heading `to`, -180..180 degrees.
float turnBetween(float from, float to);

// Moves `joystick`'s stick to `wanted`, unless it holds that already: a thumb kept still makes no
// event, and the stick is the same as if it were set on every frame.
void moveStick(Hands& hands, const Joystick& joystick, Vec2 wanted);
// Taps the jump button as a finger would: the button drawn, if one shows and calls the jump.
// Returns whether it did.
bool tapJumpButton(Hands& hands, const Scene& scene);

}  // namespace prowl
