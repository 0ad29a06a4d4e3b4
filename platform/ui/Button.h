#pragma once
// A button of the UI. It sits on an object with a Widget, which gives it its place on the screen;
// UiInput clicks it when a tap lands on it. A click calls the handlers of `onClick` in order, each
// guarded like every call into game code, so a faulty or dangling binding ends only itself and the
// next handler still runs. While a pointer is down on it the button looks pressed.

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

    // Calls every handler of onClick in order; a binding that names nothing writes one log line.
    void click();
    // Clicks so far (the audio step sounds each one).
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
