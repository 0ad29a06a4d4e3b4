/*
 * Decides whether a key press reaches a shortcut's handlers. listensTo matches the key, acting
 * tests the object and its optional visible partner, and press calls the handlers without testing
 * either, so a caller has to ask both first. isKnownKeyName checks spelling alone and consults no
 * shortcut.
 */
#include "platform/input/KeyShortcut.h"

#include <algorithm>
#include <array>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Widget.h"

namespace prowl {

bool KeyShortcut::listensTo(std::string_view key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool KeyShortcut::acting() const {
    if (!activeAndEnabled()) return false;
    // The handle tells "never set" from "set, but the object is gone": the first puts no limit on
    // the shortcut, the second silences it through the null test below.
    if (!whileVisible.handle()) return true;
    const SceneObject* shown = whileVisible.get();
    if (!shown || !shown->activeInHierarchy()) return false;
    const Widget* widget = shown->get<Widget>();
    return !widget || (widget->enabled() && widget->visibleAlpha() > 0.0f);
}

void KeyShortcut::press(Engine& engine) const {
    for (const HandlerRef& handler : onPress) handler.invoke(engine);
}

bool isKnownKeyName(std::string_view name) {
    static constexpr std::array<std::string_view, 19> kNamed = {
        kFocusLost,        kFocusGained, "Space",    "Escape",   "Enter",   "Tab",
        "Backspace",       "Left",       "Right",    "Up",       "Down",    "PadSouth",
        "PadEast",         "PadWest",    "PadNorth", "PadStart", "PadBack", "PadLeftShoulder",
        "PadRightShoulder"};
    if (std::find(kNamed.begin(), kNamed.end(), name) != kNamed.end()) return true;
    if (name.size() == 1) return (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9');
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        // "F12" gives 1 * 10 + 2 = 12 and passes, "F13" is out of range, and "F05" is refused for
        // its leading zero.
        return n >= 1 && n <= 12 && name[1] != '0';
    }
    return false;
}

void registerDeviceInputClasses(ClassRegistry& classes) {
    classes.add<KeyShortcut>()
        .field("keys", &KeyShortcut::keys)
        .field("onPress", &KeyShortcut::onPress)
        .field("whileVisible", &KeyShortcut::whileVisible);
}

}  // namespace prowl
