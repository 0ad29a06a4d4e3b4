#pragma once
// An input event: everything from outside that may change the game. Hosts turn their devices'
// callbacks (keys, pointer, gamepad, focus, the screen's size) into events, the command line's scripted
// inputs are events at given frames, and all of them enter through App::event into DeviceInput's queue, which
// the input step of the next frame applies in the order they came. A run is its first scene, its seed and its
// timed events: writing those down records it.

#include <cstdint>
#include <set>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Widget.h"

namespace prowl {

// One poll of a gamepad: the left stick (x right, y up, each -1..1) and the buttons held.
struct GamepadState {
    Vec2 leftStick{0.0f};
    std::set<std::string> held{};  // "PadSouth", "PadStart", "Up" for the d-pad...
    bool operator==(const GamepadState&) const = default;
};

struct InputEvent {
    enum class Kind {
        KeyDown,      // name: a key as KeyShortcut.h lists it
        KeyUp,        // name: the key
        PointerDown,  // at: UI units; pointer: which finger (a mouse is 0)
        PointerMove,
        PointerUp,
        // pointer: the finger taken away (by a gesture of the system, a call, the window's focus
        // gone): it lets go of what it held and clicks nothing
        PointerCancel,
        Gamepad,      // pad: the latest poll; buttons that changed since the last become keys
        FocusLost,    // the window or page lost the player
        FocusGained,  // and got them back
        Press,        // name: "Class.Handler", called on the first active component of that class
        Tap,          // name: a button object, tapped at its centre as a finger would
        Stick,        // at: the joystick's stick, each axis -1..1, held until the next
        Screen,       // screen: what the UI is laid out on from now on, where pointers and taps land
    };
    Kind kind = Kind::KeyDown;
    std::string name{};
    Vec2 at{0.0f};
    int pointer = 0;
    GamepadState pad{};
    UiScreen screen{};

    bool operator==(const InputEvent&) const = default;
};

// An event due at a frame of the run (frames from its start, 60 a second).
struct TimedInput {
    std::uint64_t frame = 0;
    InputEvent event{};
    bool operator==(const TimedInput&) const = default;
};

}  // namespace prowl
