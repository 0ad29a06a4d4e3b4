#pragma once
// A button of the UI. It sits on an object with a Widget, which gives it its place on the screen;
// UiInput presses it when a pointer goes down on it and clicks it when that pointer comes up on it
// again. A press calls the handlers of `onPress`, a click those of `onClick`, each list in order and
// each handler guarded like every call into game code, so a faulty or dangling binding ends only
// itself and the next handler still runs. Most buttons act on the click (a finger sliding off
// cancels); one that must answer the thumb at once (the jump button) acts on the press, and a button
// with press handlers and no click handlers makes no click at the lift. While a pointer is down on
// it the button looks pressed.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/HandlerRef.h"

namespace prowl {

class Button : public Component {
  public:
    static constexpr std::string_view kClassName = "Button";
    // The handlers one click calls, in order ("#Object:Class.Method" each in content).
    std::vector<HandlerRef> onClick;
    // The handlers a pointer going down on it calls, in order, however long it stays down.
    std::vector<HandlerRef> onPress;

    // Calls every handler of onClick in order; a binding that names nothing writes one log line.
    void click();
    // Calls every handler of onPress in order; a binding that names nothing writes one log line.
    void press();
    // Whether the lift of a pointer pressed on it clicks: a button that acts only on the press
    // has nothing to do there.
    bool clicksOnLift() const { return !onClick.empty() || onPress.empty(); }
    // Clicks, and presses that called handlers, so far (the audio step sounds each one).
    int clicks() const { return clicks_; }
    // The clicks of every button there has been: while it stays, no button has been clicked.
    static std::uint64_t everyClick() { return everyClick_; }
    // Whether the renderer draws it pressed: a pointer went down on it and has not come up yet.
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }

  private:
    bool pressed_ = false;
    int clicks_ = 0;
    inline static std::uint64_t everyClick_ = 0;
};

}  // namespace prowl
