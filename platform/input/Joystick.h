#pragma once
// The on-screen joystick of the touch controls. Its stick (x right, y up, each -1..1) comes from
// touch, mouse, keys, a gamepad or the autopilot; every frame of the input step it
//   1. moves its target along the target's heading by stick.y x vertical speed x game time, and
//      turns it by stick.x x horizontal speed (degrees per second) x game time, for each axis
//      that is enabled;
//   2. then calls its event handlers: while the stick is held past the dead zone, the handler of
//      its dominant direction once per frame (up/down when |y| >= |x|, else left/right); on the
//      frame it comes back inside the dead zone or is let go, the release handler once.
// So a handler's change of an axis takes effect from the joystick's next update.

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

    JoystickAxis horizontal{true, 90.0f};  // speed: turn rate in degrees per second at full stick
    JoystickAxis vertical{true, 0.0f};     // speed: world units per second at full stick
    Ref<SceneObject> target;
    float deadZone = 0.2f;
    HandlerRef onUp, onDown, onLeft, onRight, onRelease;

    // Holds the stick at `value` (clamped into the unit circle) until changed.
    void setStick(Vec2 value);
    void release() { setStick({0.0f, 0.0f}); }
    Vec2 stick() const { return stick_; }
    bool held() const;
    Direction direction() const;

    // Content setters of the axes.
    void setHorizontalEnabled(bool on) { horizontal.enabled = on; }
    void setHorizontalSpeed(float degreesPerSecond) { horizontal.speed = degreesPerSecond; }
    void setVerticalEnabled(bool on) { vertical.enabled = on; }
    void setVerticalSpeed(float unitsPerSecond) { vertical.speed = unitsPerSecond; }

    // The input step: move the target, then call the handlers. Run by JoystickSystem.
    void update(Engine& engine);

private:
    Vec2 stick_{0.0f};
    bool wasHeld_ = false;
};

// Steps every joystick on an active object in the engine's input phase.
class JoystickSystem : public System {
public:
    void step(Scene& scene) override;
};

void registerInputClasses(ClassRegistry& classes);

}  // namespace prowl
