#include "platform/input/Joystick.h"

#include <cmath>

namespace prowl {

void Joystick::setStick(Vec2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) value = {0.0f, 0.0f};
    const float length = glm::length(value);
    stick_ = length > 1.0f ? value / length : value;
}

bool Joystick::held() const { return glm::length(stick_) > deadZone; }

Joystick::Direction Joystick::direction() const {
    if (!held()) return Direction::None;
    if (std::abs(stick_.y) >= std::abs(stick_.x)) return stick_.y >= 0.0f ? Direction::Up : Direction::Down;
    return stick_.x >= 0.0f ? Direction::Right : Direction::Left;
}

void Joystick::update(Engine& engine) {
    const float dt = engine.deltaTime();
    if (SceneObject* t = target.get()) {
        if (horizontal.enabled && stick_.x != 0.0f) {
            const float turn = stick_.x * horizontal.speed * dt;
            t->setRotation(angleAxis(turn, kWorldUp) * t->rotation());
        }
        if (vertical.enabled && stick_.y != 0.0f) {
            const float heading = glm::radians(t->heading());
            const Vec3 along{std::sin(heading), 0.0f, std::cos(heading)};
            t->setPosition(t->position() + along * (stick_.y * vertical.speed * dt));
        }
    }
    const bool isHeld = held();
    if (isHeld) {
        const HandlerRef* handler = nullptr;
        switch (direction()) {
            case Direction::Up: handler = &onUp; break;
            case Direction::Down: handler = &onDown; break;
            case Direction::Left: handler = &onLeft; break;
            case Direction::Right: handler = &onRight; break;
            case Direction::None: break;
        }
        if (handler && !handler->empty()) handler->invoke(engine);
    } else if (wasHeld_ && !onRelease.empty()) {
        onRelease.invoke(engine);
    }
    wasHeld_ = isHeld;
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
