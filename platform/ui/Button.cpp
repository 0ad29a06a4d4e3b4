/*
 * Counts a button's presses and clicks, then runs the bound handlers.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Engine.h"

namespace prowl {

void Button::click() {
    ++clicks_;
    ++everyClick_;
    for (const HandlerRef& handler : onClick) handler.invoke(engine());
}

void Button::press() {
    // Without press handlers nothing is counted here, so a tap on a click-only button counts once,
    // at the lift.
    if (onPress.empty()) return;
    ++clicks_;
    ++everyClick_;
    for (const HandlerRef& handler : onPress) handler.invoke(engine());
}

}  // namespace prowl
