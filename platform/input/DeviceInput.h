#pragma once
// The player's devices, mapped onto the game: every input event (InputEvent.h) is posted here
// between frames; the next input step applies them in the order they came, before the joysticks
// move.
//
//   keys      W A S D and the arrow keys push the joystick's stick; every press also goes to the
//             scene's KeyShortcuts (Space jumps, Escape and P pause, as the content binds them)
//   pointer   a press on the left half of the screen (or on the joystick) while a joystick is
//             shown and no other pointer holds it holds the joystick there and drags its stick;
//             any other press is a tap on the UI through UiInput, with the pressed look while
//             held on the button (slid off it, the button looks at rest). Pointers are told
//             apart by id (fingers of a touch screen): one thumb steers while the other taps the
//             jump button; a mouse is pointer 0. A pointer the system takes away (a cancelled
//             touch) lets go and clicks nothing
//   gamepad   the left stick and the d-pad push the stick; its buttons are keys named "Pad..."
//   focus     the window or page losing the player (focus gone, minimised, tab hidden, phone
//             turned upright) lets go of the stick and of the buttons held down (their lift, if
//             it comes, clicks nothing) and presses the input "FocusLost" on the
//             scene's KeyShortcuts (the level's pause button binds it); getting the player back
//             presses "FocusGained", which nothing binds: a paused game waits for the player
//   screen    the screen the UI is laid out on (its size in UI units and its safe insets) places
//             the pointers and taps of the events after it: a window or page posts it when its
//             size changes, so a replay lays its taps out as the run it records did
//   scripted  a press calls a handler as a tap would; a tap on a named button is a finger's tap at
//             its centre (a lock or another widget over it gets the tap instead, and a button on a
//             hidden panel gets none); a stick event sets the stick, which stays until the next
//
// The stick is the sum of what the devices push, kept in the unit circle. It is written only while
// a device pushes it or on the step it stops, so the autopilot's and scripted sticks stay as set.
// The push's end lets go of the joystick it went to even if that one is switched off by then (a key
// lifted during the pause). What the joystick makes of its stick (events as edges) is Joystick.h's.

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Joystick.h"
#include "platform/ui/UiInput.h"

namespace prowl {

class DeviceInput final : public System {
  public:
    // The one way in: an event, kept for the next input step.
    void post(InputEvent event) { events_.push_back(std::move(event)); }
    // Shorthands that post the event of their name. Key names as KeyShortcut.h lists them.
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    void pointerDown(Vec2 at, int pointer = 0);
    void pointerMove(Vec2 at, int pointer = 0);
    void pointerUp(Vec2 at, int pointer = 0);
    void pointerCancel(int pointer = 0);
    // The player's focus went away from the game, or came back to it.
    void focusLost();
    void focusGained();
    // The latest poll of the gamepad (an empty state when none is connected); buttons that went
    // down or up since the last poll become key presses.
    void setGamepad(GamepadState state);
    // The screen in UI units that pointer positions are given in, from the events after this one.
    void setScreen(const UiScreen& screen);

    void step(Scene& scene) override;
    // A new scene: what was held belongs to the old one; names of keys no device has are said once.
    void sceneLoaded(Scene& scene) override;

    // Gamepad sticks rest a little off centre; less than this counts as untouched.
    static constexpr float kPadDeadZone = 0.15f;
    // How far a finger drags the stick to full, when the joystick has no Widget to size it.
    static constexpr float kDefaultStickRadius = 100.0f;

  private:
    // A finger holding the joystick: where it went down, and the widget offset to give back.
    struct Hold {
        int pointer = 0;
        Ref<Joystick> joystick;
        Vec2 origin{0.0f};
        Vec2 homeOffset{0.0f};
        float radius = kDefaultStickRadius;
    };

    void apply(Scene& scene, const InputEvent& e);
    void applyGamepad(Scene& scene, GamepadState state);
    void pressHandler(Scene& scene, const std::string& classAndHandler);
    void tapButton(Scene& scene, const std::string& name);
    void pressKey(Scene& scene, const std::string& key);
    void pressPointer(Scene& scene, Vec2 at, int pointer);
    void releasePointer(Scene& scene, Vec2 at, int pointer);
    void cancelPointer(int pointer);
    void letGoOfJoystick();
    void pushStick(Scene& scene);
    Vec2 keysPush() const;
    Vec2 padPush() const;

    std::vector<InputEvent> events_;
    std::multiset<std::string, std::less<>> keysHeld_;  // the keyboard's Up and the d-pad's may both be down
    GamepadState pad_;
    UiScreen screen_;
    std::map<int, UiInput> pointersOnUi_;  // by pointer id, while the UI has them
    bool holding_ = false;
    Hold hold_;
    Vec2 fingerPush_{0.0f};
    bool pushedBefore_ = false;
    Ref<Joystick> pushed_;  // the joystick the devices pushed last, to let go when the push ends
};

}  // namespace prowl
