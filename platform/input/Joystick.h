#pragma once
// The on-screen joystick of the touch controls. Its stick (x right, y up, each -1..1) comes from
// touch, mouse, keys, a gamepad, a scripted --stick or an autopilot; every frame of the input step it
//   1. moves its target along the target's heading by stick.y x vertical speed x game time, and
//      turns it by stick.x x horizontal speed (degrees per second) x game time, for each axis
//      that is enabled;
//   2. then calls its event handlers, as edges (its events are events, not a level held down):
//      - a direction handler once when the stick's main direction changes: up/down when
//        |y| >= |x|, else left/right. A held direction stays until the stick is more than
//        kHysteresisDegrees past the diagonal, so a thumb resting on a diagonal does not chatter;
//      - the release handler once when the stick comes back inside the dead zone (a held stick
//        counts as let go only below kReleaseFraction of the dead zone) or is let go;
//      - while both axes are disabled (the bite's lock) no event is called; on the first update
//        with an axis enabled again the joystick says where the thumb is: the handler of the held
//        direction once, or the release handler if the thumb let go while it was locked.
// So a handler's change of an axis takes effect from the joystick's next update. Every device
// only sets the stick; the rule above is the joystick's own, the same for all of them.

#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/HandlerRef.h"

namespace prowl {

struct JoystickAxis {
    bool enabled = true;
    float speed = 0.0f;
};

class Joystick : public Component {
  public:
    static constexpr std::string_view kClassName = "Joystick";
    enum class Direction { None, Up, Down, Left, Right };

    // How far past the diagonal (45 degrees) a held direction is kept, degrees.
    static constexpr float kHysteresisDegrees = 10.0f;
    // A held stick is let go when its length falls below this part of the dead zone.
    static constexpr float kReleaseFraction = 0.75f;

    JoystickAxis horizontal{true, 90.0f};  // speed: turn rate in degrees per second at full stick
    JoystickAxis vertical{true, 0.0f};     // speed: world units per second at full stick
    Ref<SceneObject> target;
    float deadZone = 0.2f;
    // Floating: a thumb anywhere on the stick's half of the screen takes the stick there. Fixed:
    // only a press on the stick's own widget does, and the stick stays where it is drawn.
    bool floating = true;
    HandlerRef onUp, onDown, onLeft, onRight, onRelease;

    // What a device's `value` holds the stick at: `value` clamped into the unit circle, centred
    // when it is not finite.
    static Vec2 limited(Vec2 value);
    // Holds the stick at limited(value) until changed.
    void setStick(Vec2 value) { stick_ = limited(value); }
    void release() { setStick({0.0f, 0.0f}); }
    Vec2 stick() const { return stick_; }
    // Whether the stick is pushed past the dead zone, and its plain main direction (no hysteresis).
    bool held() const;
    Direction direction() const;
    // The direction the joystick last reported through its handlers (None: released, or nothing yet).
    Direction reported() const { return reported_; }

    // Content setters of the axes.
    void setHorizontalEnabled(bool on) { horizontal.enabled = on; }
    void setHorizontalSpeed(float degreesPerSecond) { horizontal.speed = degreesPerSecond; }
    void setVerticalEnabled(bool on) { vertical.enabled = on; }
    void setVerticalSpeed(float unitsPerSecond) { vertical.speed = unitsPerSecond; }

    // The input step: move the target, then call the handlers. Run by JoystickSystem.
    void update(Engine& engine);

  private:
    // The direction the stick points now, given the one reported before (the hysteresis).
    Direction heldDirection() const;
    const HandlerRef& handlerOf(Direction d) const;

    Vec2 stick_{0.0f};
    Direction reported_ = Direction::None;
    bool wasLocked_ = false;
};

// Steps every joystick on an active object in the engine's input phase.
class JoystickSystem : public System {
  public:
    void step(Scene& scene) override;
};

void registerInputClasses(ClassRegistry& classes);

}  // namespace prowl
