#pragma once
// A key that presses a button: while its object is active, a press of one of its keys calls its
// handlers in order, each guarded, as a tap on the button would. With `whileVisible` set it acts
// only while that object is active and drawn (its Widget under no hidden panel), so Escape pauses
// only while the pause button shows and resumes only while the paused screen does.
//
// Key names: "Space", "Escape", "Enter", "Tab", "Backspace", "Left", "Right", "Up", "Down",
// "A".."Z", "0".."9", "F1".."F12"; gamepad buttons "PadSouth", "PadEast", "PadWest", "PadNorth",
// "PadStart", "PadBack", "PadLeftShoulder", "PadRightShoulder"; and "FocusLost" / "FocusGained",
// the game losing the player's focus and getting it back (DeviceInput.h).
// Content: {"class": "KeyShortcut", "keys": ["Space", "PadSouth"],
//           "onPress": ["#Lion:LionControl.LionJumpButton"], "whileVisible": "#Canvas/JumpButton"}

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/HandlerRef.h"
#include "platform/engine/Reflection.h"

namespace prowl {

class KeyShortcut : public Component {
  public:
    static constexpr std::string_view kClassName = "KeyShortcut";
    std::vector<std::string> keys;
    std::vector<HandlerRef> onPress;
    Ref<SceneObject> whileVisible;  // empty: acts whenever its own object is active

    bool listensTo(std::string_view key) const;
    // Whether a press now would call the handlers.
    bool acting() const;
    // Calls every handler of onPress in order.
    void press(Engine& engine) const;
};

inline constexpr std::string_view kFocusLost = "FocusLost";
inline constexpr std::string_view kFocusGained = "FocusGained";

// Whether `name` is a key or gamepad button name KeyShortcut knows.
bool isKnownKeyName(std::string_view name);

void registerDeviceInputClasses(ClassRegistry& classes);

}  // namespace prowl
