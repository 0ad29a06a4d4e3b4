#pragma once
// LionControl: the behaviour on the player's lion. The joystick's direction events set how fast
// the joystick drives the lion and which gait clip plays; the jump button plays the jump attack.
// While a prey has been caught (TargetScript::CaughtEnemy) it locks the joystick and bites: 2 s
// after it first sees the flag the bite ends and the flag goes down, 3.5 s after it the joystick
// is given back. The lion is moved by the joystick itself, never by this class. The Animation on
// the lion's object and the Joystick on `JoyStick` are looked up at each use.

#include <string_view>

#include "platform/anim/Clip.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

namespace prowl {
class Joystick;
}

namespace prowl::game {

class LionControl : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "LionControl";

    AssetRef<Clip> idle;        // standing still
    AssetRef<Clip> walk;        // pushed down, left or right
    AssetRef<Clip> run;         // pushed up
    AssetRef<Clip> jump;        // held for the scene; nothing plays it
    AssetRef<Clip> JumpAttack;  // the jump button
    AssetRef<Clip> bite;        // every frame while the prey-caught flag is up
    Ref<SceneObject> JoyStick;  // the object of the touch joystick

    void onFrame() override;

    // Joystick events: each sets the vertical axis's speed (world units per second), then the gait.
    void JoyStickMoveUP();
    void JoyStickMoveDown();
    void JoyStickMoveLeft();
    void JoyStickMoveRight();
    void JoyStickPressedEnd();
    // The jump attack; idle follows 1 s later. Every press starts its own return to idle.
    void LionJumpButton();

  private:
    void setGait(float verticalSpeed, const AssetRef<Clip>& clip);
    void play(const AssetRef<Clip>& clip);
    void endBite();
    void giveJoystickBack();
    Joystick& joystick() const;
};

}  // namespace prowl::game
