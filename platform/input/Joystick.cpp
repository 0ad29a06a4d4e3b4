/*
 * Turns a stick position into motion of a target and into one-off handler calls. Devices store a
 * clamped stick; JoystickSystem then runs update on each active joystick, which moves the target
 * first and afterwards compares heldDirection with reported_. That field serves both as the memory
 * behind the hysteresis and as the edge detector.
 */
#include "platform/input/Joystick.h"

#include <cmath>
#include <utility>
#include "platform/engine/PortableMath.h"

namespace prowl {

Vec2 Joystick::limited(Vec2 value) {
    // Tested first because a NaN length fails the comparison below and would be kept as the stick.
    // An overlong value keeps its direction: (3, 4) has length 5 and becomes (0.6, 0.8).
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return {0.0f, 0.0f};
    const float length = glm::length(value);
    return length > 1.0f ? value / length : value;
}

bool Joystick::held() const {
    return glm::length(stick_) > deadZone;
}

Joystick::Direction Joystick::direction() const {
    if (!held()) return Direction::None;
    if (std::abs(stick_.y) >= std::abs(stick_.x)) return stick_.y >= 0.0f ? Direction::Up : Direction::Down;
    return stick_.x >= 0.0f ? Direction::Right : Direction::Left;
}

Joystick::Direction Joystick::heldDirection() const {
    const float length = glm::length(stick_);
    if (reported_ == Direction::None) return direction();
    // With a dead zone of 0.2 a direction starts above 0.2 but ends only at 0.15 or less, so a
    // thumb trembling at the edge does not repeat the handlers.
    if (!(length > deadZone * kReleaseFraction)) return Direction::None;
    // Keep the reported direction while the stick is within 45 + kHysteresisDegrees of its axis.
    Vec2 axis{0.0f};
    switch (reported_) {
        case Direction::Up:
            axis = {0.0f, 1.0f};
            break;
        case Direction::Down:
            axis = {0.0f, -1.0f};
            break;
        case Direction::Left:
            axis = {-1.0f, 0.0f};
            break;
        case Direction::Right:
            axis = {1.0f, 0.0f};
            break;
        case Direction::None:
            break;
    }
    // The dot product is length times the cosine of the angle to the axis. After Up, a stick 50
    // degrees off still counts as Up (0.64 against cos 55 = 0.57); at 60 degrees 0.5 falls short
    // and the larger axis decides.
    const float keep = portable::cos(glm::radians(45.0f + kHysteresisDegrees));
    if (glm::dot(stick_, axis) >= keep * length) return reported_;
    if (std::abs(stick_.y) >= std::abs(stick_.x)) return stick_.y >= 0.0f ? Direction::Up : Direction::Down;
    return stick_.x >= 0.0f ? Direction::Right : Direction::Left;
}

const HandlerRef& Joystick::handlerOf(Direction d) const {
    switch (d) {
        case Direction::Up:
            return onUp;
        case Direction::Down:
            return onDown;
        case Direction::Left:
            return onLeft;
        case Direction::Right:
            return onRight;
        case Direction::None:
            break;
    }
    return onRelease;
}

void Joystick::update(Engine& engine) {
    const float dt = engine.deltaTime();
    if (SceneObject* t = target.get()) {
        if (horizontal.enabled && stick_.x != 0.0f) {
            const float turn = stick_.x * horizontal.speed * dt;
            t->setRotation(angleAxis(turn, kWorldUp) * t->rotation());
        }
        if (vertical.enabled && stick_.y != 0.0f) {
            // Read after the turn above, so a turn and a move in one update follow the new
            // heading.
            const float heading = glm::radians(t->heading());
            const Vec3 along{portable::sin(heading), 0.0f, portable::cos(heading)};
            t->setPosition(t->position() + along * (stick_.y * vertical.speed * dt));
        }
    }
    // While both axes are off (the bite's lock) events wait; the first update after says where
    // the thumb is, even when it has not moved.
    if (!horizontal.enabled && !vertical.enabled) {
        wasLocked_ = true;
        return;
    }
    // Cleared as it is read, so a direction held through the lock is repeated just once. A thumb
    // that let go meanwhile already differs from reported_, which the lock leaves alone.
    const bool unlocked = std::exchange(wasLocked_, false);
    const Direction now = heldDirection();
    if (now == reported_ && !(unlocked && now != Direction::None)) return;
    // Stored before the call, so a handler that asks reported() gets the new direction.
    reported_ = now;
    if (const HandlerRef& handler = handlerOf(now); !handler.empty()) handler.invoke(engine);
}

void JoystickSystem::step(Scene& scene) {
    scene.each<Joystick>([&](Joystick& j) {
        if (j.activeAndEnabled()) j.update(scene.engine());
    });
}

void registerInputClasses(ClassRegistry& classes) {
    classes.add<Joystick>()
        .field("target", &Joystick::target)
        .field("deadZone", &Joystick::deadZone)
        .field("onUp", &Joystick::onUp)
        .field("onDown", &Joystick::onDown)
        .field("onLeft", &Joystick::onLeft)
        .field("onRight", &Joystick::onRight)
        .field("onRelease", &Joystick::onRelease)
        .setter("horizontalEnabled", &Joystick::setHorizontalEnabled)
        .setter("horizontalSpeed", &Joystick::setHorizontalSpeed)
        .setter("verticalEnabled", &Joystick::setVerticalEnabled)
        .setter("verticalSpeed", &Joystick::setVerticalSpeed);
}

}  // namespace prowl
