#include "platform/input/DeviceInput.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "platform/input/KeyShortcut.h"

namespace prowl {
namespace {

using Kind = InputEvent::Kind;

bool anyHeld(const std::multiset<std::string, std::less<>>& held,
             std::initializer_list<std::string_view> keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](std::string_view k) { return held.find(k) != held.end(); });
}

float axis(bool positive, bool negative) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// The joystick the devices drive: the first enabled one on an active object.
Joystick* drivenJoystick(Scene& scene) {
    return scene.findComponent<Joystick>();
}

// The first component of class `className` that is enabled on an active object.
Component* firstActiveOfClass(Scene& scene, std::string_view className) {
    for (const auto& object : scene.objects()) {
        if (object->destroying() || !object->activeInHierarchy()) continue;
        for (const auto& c : object->components())
            if (c->className() == className && c->enabled()) return c.get();
    }
    return nullptr;
}

Widget* widgetOf(Joystick& joystick) {
    Widget* w = joystick.object().get<Widget>();
    return w && w->enabled() ? w : nullptr;
}

}  // namespace

void DeviceInput::keyDown(std::string_view key) {
    post({.kind = Kind::KeyDown, .name = std::string(key)});
}
void DeviceInput::keyUp(std::string_view key) {
    post({.kind = Kind::KeyUp, .name = std::string(key)});
}
void DeviceInput::pointerDown(Vec2 at, int pointer) {
    post({.kind = Kind::PointerDown, .at = at, .pointer = pointer});
}
void DeviceInput::pointerMove(Vec2 at, int pointer) {
    post({.kind = Kind::PointerMove, .at = at, .pointer = pointer});
}
void DeviceInput::pointerUp(Vec2 at, int pointer) {
    post({.kind = Kind::PointerUp, .at = at, .pointer = pointer});
}
void DeviceInput::pointerCancel(int pointer) {
    post({.kind = Kind::PointerCancel, .pointer = pointer});
}
void DeviceInput::focusLost() {
    post({.kind = Kind::FocusLost});
}
void DeviceInput::focusGained() {
    post({.kind = Kind::FocusGained});
}
void DeviceInput::setGamepad(GamepadState state) {
    post({.kind = Kind::Gamepad, .pad = std::move(state)});
}
void DeviceInput::setScreen(const UiScreen& screen) {
    post({.kind = Kind::Screen, .screen = screen});
}

void DeviceInput::step(Scene& scene) {
    // Handlers may start a scene switch; it waits for the next frame, so the scene stays valid.
    for (const InputEvent& e : std::exchange(events_, {})) apply(scene, e);
    pushStick(scene);
}

void DeviceInput::sceneLoaded(Scene& scene) {
    holding_ = false;
    hold_ = {};
    fingerPush_ = {0.0f, 0.0f};
    pointersOnUi_.clear();
    pushedBefore_ = false;
    pushed_ = {};
    scene.each<KeyShortcut>([&](const KeyShortcut& shortcut) {
        for (const std::string& key : shortcut.keys)
            if (!isKnownKeyName(key))
                scene.engine().log().write("KeyShortcut on '" + shortcut.object().path() +
                                           "' names no key '" + key + "'; see platform/input/KeyShortcut.h");
    });
}

void DeviceInput::apply(Scene& scene, const InputEvent& e) {
    switch (e.kind) {
        case Kind::KeyDown:
            keysHeld_.insert(e.name);
            pressKey(scene, e.name);
            break;
        case Kind::KeyUp:
            if (auto it = keysHeld_.find(e.name); it != keysHeld_.end()) keysHeld_.erase(it);
            break;
        case Kind::Gamepad:
            applyGamepad(scene, e.pad);
            break;
        case Kind::PointerDown:
            pressPointer(scene, e.at, e.pointer);
            break;
        case Kind::PointerMove:
            if (holding_ && hold_.pointer == e.pointer)
                fingerPush_ = (e.at - hold_.origin) / hold_.radius * Vec2{1.0f, -1.0f};
            else if (const auto onUi = pointersOnUi_.find(e.pointer); onUi != pointersOnUi_.end())
                onUi->second.pointerMove(scene, e.at, screen_);
            break;
        case Kind::PointerUp:
            releasePointer(scene, e.at, e.pointer);
            break;
        case Kind::PointerCancel:
            cancelPointer(e.pointer);
            break;
        case Kind::FocusLost:
            // The lifts of keys and fingers will not be heard, or come from a player who was away;
            // nothing the player held goes on, and no button held down clicks.
            keysHeld_.clear();
            letGoOfJoystick();
            for (auto& [pointer, onUi] : pointersOnUi_) onUi.cancel();
            pointersOnUi_.clear();
            pressKey(scene, std::string(kFocusLost));
            break;
        case Kind::FocusGained:
            pressKey(scene, std::string(kFocusGained));
            break;
        case Kind::Press:
            pressHandler(scene, e.name);
            break;
        case Kind::Tap:
            tapButton(scene, e.name);
            break;
        case Kind::Stick:
            if (Joystick* joystick = drivenJoystick(scene))
                joystick->setStick(e.at);
            else
                scene.engine().log().write("stick event: no active joystick");
            break;
        case Kind::Screen:
            screen_ = e.screen;
            break;
    }
}

void DeviceInput::applyGamepad(Scene& scene, GamepadState state) {
    for (const std::string& button : state.held)
        if (!pad_.held.contains(button)) apply(scene, {.kind = Kind::KeyDown, .name = button});
    for (const std::string& button : pad_.held)
        if (!state.held.contains(button)) apply(scene, {.kind = Kind::KeyUp, .name = button});
    pad_ = std::move(state);
}

void DeviceInput::pressHandler(Scene& scene, const std::string& classAndHandler) {
    const auto dot = classAndHandler.find('.');
    const std::string className = classAndHandler.substr(0, dot);
    const std::string handler = dot == std::string::npos ? "" : classAndHandler.substr(dot + 1);
    if (Component* target = firstActiveOfClass(scene, className))
        scene.engine().invokeHandler(*target, handler);
    else
        scene.engine().log().write("press " + classAndHandler + ": no active " + className);
}

void DeviceInput::tapButton(Scene& scene, const std::string& name) {
    // Several screens may have a button of the same name (each panel its "BackButton"): the one a
    // finger can reach now is meant, else the first of that name.
    const Widget* named = nullptr;
    for (const auto& object : scene.objects()) {
        const bool match =
            name.find('/') == std::string::npos ? object->name() == name : object->path() == name;
        if (!match || object->destroying() || !object->activeInHierarchy() || !object->get<Button>())
            continue;
        const Widget* widget = object->get<Widget>();
        if (!widget) continue;
        if (UiInput::topmostAt(scene, widget->rect(screen_).centre(), screen_) == widget) {
            named = widget;
            break;
        }
        if (!named) named = widget;
    }
    if (!named) {
        scene.engine().log().write("tap " + name + ": no active object of that name shows a button");
        return;
    }
    const Vec2 centre = named->rect(screen_).centre();
    if (UiInput::topmostAt(scene, centre, screen_) != named)
        scene.engine().log().write("tap " + name +
                                   ": the button is hidden or covered; the tap goes to what is on top");
    UiInput().tap(scene, centre, screen_);
}

void DeviceInput::pressKey(Scene& scene, const std::string& key) {
    // Which shortcuts act is decided before any handler runs: the pause handler shows the paused
    // screen, and the same press must not go on to resume.
    std::vector<const KeyShortcut*> acting;
    scene.each<KeyShortcut>([&](const KeyShortcut& s) {
        if (s.listensTo(key) && s.acting()) acting.push_back(&s);
    });
    for (const KeyShortcut* s : acting) s->press(scene.engine());
}

void DeviceInput::pressPointer(Scene& scene, Vec2 at, int pointer) {
    // The holding pointer pressing again lost its lift on the way; another one leaves it alone.
    if (holding_ && hold_.pointer == pointer) letGoOfJoystick();
    Joystick* joystick = drivenJoystick(scene);
    Widget* stickWidget = joystick ? widgetOf(*joystick) : nullptr;
    const bool stickShown = joystick && (!stickWidget || stickWidget->visibleAlpha() > 0.0f);
    const Widget* hit = UiInput::topmostAt(scene, at, screen_);
    const bool onStick = stickWidget && stickWidget->rect(screen_).contains(at);
    // The stick's half of the screen: the left one, or the right for a left-handed layout.
    const bool stickOnRight = stickWidget && stickWidget->rect(screen_).centre().x > screen_.size.x * 0.5f;
    const bool onStickHalf = stickOnRight ? at.x > screen_.size.x * 0.5f : at.x < screen_.size.x * 0.5f;
    const bool inStickArea = onStick || (joystick && joystick->floating && onStickHalf);
    if (!holding_ && stickShown && (!hit || hit == stickWidget) && inStickArea) {
        pointersOnUi_.erase(pointer);
        holding_ = true;
        hold_ = {pointer, *joystick, at, {0.0f, 0.0f}, kDefaultStickRadius};
        if (stickWidget) {
            // A floating joystick comes to the finger, and goes home when it lifts; a fixed one
            // measures the push from its own middle.
            hold_.homeOffset = stickWidget->offset;
            hold_.radius = std::max(1.0f, std::min(stickWidget->size.x, stickWidget->size.y) * 0.5f);
            if (joystick->floating)
                stickWidget->offset += at - stickWidget->rect(screen_).centre();
            else
                hold_.origin = stickWidget->rect(screen_).centre();
        }
        fingerPush_ = {0.0f, 0.0f};
        return;
    }
    if (!pointersOnUi_[pointer].pointerDown(scene, at, screen_)) pointersOnUi_.erase(pointer);
}

void DeviceInput::releasePointer(Scene& scene, Vec2 at, int pointer) {
    if (holding_ && hold_.pointer == pointer) {
        letGoOfJoystick();
        return;
    }
    if (const auto onUi = pointersOnUi_.find(pointer); onUi != pointersOnUi_.end()) {
        onUi->second.pointerUp(scene, at, screen_);
        pointersOnUi_.erase(onUi);
    }
}

void DeviceInput::cancelPointer(int pointer) {
    if (holding_ && hold_.pointer == pointer) {
        letGoOfJoystick();
        return;
    }
    if (const auto onUi = pointersOnUi_.find(pointer); onUi != pointersOnUi_.end()) {
        onUi->second.cancel();
        pointersOnUi_.erase(onUi);
    }
}

void DeviceInput::letGoOfJoystick() {
    if (!holding_) return;
    if (Joystick* joystick = hold_.joystick.get())
        if (Widget* w = widgetOf(*joystick)) w->offset = hold_.homeOffset;
    holding_ = false;
    fingerPush_ = {0.0f, 0.0f};
}

Vec2 DeviceInput::keysPush() const {
    return {axis(anyHeld(keysHeld_, {"D", "Right"}), anyHeld(keysHeld_, {"A", "Left"})),
            axis(anyHeld(keysHeld_, {"W", "Up"}), anyHeld(keysHeld_, {"S", "Down"}))};
}

Vec2 DeviceInput::padPush() const {
    const float length = glm::length(pad_.leftStick);
    if (!(length > kPadDeadZone)) return {0.0f, 0.0f};
    return pad_.leftStick / length * (std::min(length, 1.0f) - kPadDeadZone) / (1.0f - kPadDeadZone);
}

void DeviceInput::pushStick(Scene& scene) {
    const Vec2 push = keysPush() + padPush() + fingerPush_;
    const bool pushing = push != Vec2{0.0f, 0.0f} || holding_;
    if (pushing) {
        Joystick* joystick = holding_ ? hold_.joystick.get() : drivenJoystick(scene);
        if (joystick) {
            joystick->setStick(push);
            pushed_ = *joystick;
        }
    } else if (pushedBefore_) {
        // The push ended: the joystick it went to is let go, even one switched off meanwhile (a
        // key lifted during the pause), so it says so when it is back.
        if (Joystick* joystick = pushed_.get())
            joystick->release();
        else if (Joystick* driven = drivenJoystick(scene))
            driven->release();
        pushed_ = {};
    }
    pushedBefore_ = pushing;
}

}  // namespace prowl
