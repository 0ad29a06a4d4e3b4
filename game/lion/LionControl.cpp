#include "game/lion/LionControl.h"

#include "game/shared/ProcessValues.h"
#include "platform/anim/Animation.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Joystick.h"

namespace prowl::game {
namespace {

// Vertical-axis speeds of the gaits, world units per second. Turning right walks a little slower.
constexpr float kRunSpeed = 10.0f;
constexpr float kWalkSpeed = 5.0f;
constexpr float kWalkRightSpeed = 4.0f;
constexpr float kStandSpeed = 0.0f;

constexpr float kJumpAttackSeconds = 1.0f;
constexpr float kBiteSeconds = 2.0f;
constexpr float kJoystickLockSeconds = 3.5f;

constexpr std::string_view kEndOfBite = "waitforAttackAnimationPlay";

}  // namespace

void LionControl::JoyStickMoveUP() {
    setGait(kRunSpeed, run);
}
void LionControl::JoyStickMoveDown() {
    setGait(kWalkSpeed, walk);
}
void LionControl::JoyStickMoveLeft() {
    setGait(kWalkSpeed, walk);
}
void LionControl::JoyStickMoveRight() {
    setGait(kWalkRightSpeed, walk);
}
void LionControl::JoyStickPressedEnd() {
    setGait(kStandSpeed, idle);
}

void LionControl::LionJumpButton() {
    play(JumpAttack);
    start("waitforIdealAnimationPlayAfterjump", kJumpAttackSeconds, [this] { play(idle); });
}

void LionControl::onFrame() {
    if (!shared::CaughtEnemy) return;
    Joystick& stick = joystick();
    stick.vertical.enabled = false;
    stick.horizontal.enabled = false;
    play(bite);
    // One end of bite per raising of the flag. The re-enable always starts with it: one still
    // pending from an earlier bite runs at its own time, and the next frame locks the axes again.
    if (startOnce(kEndOfBite, kBiteSeconds, [this] { endBite(); }))
        start("waitforJoyStickenable", kJoystickLockSeconds, [this] { giveJoystickBack(); });
}

void LionControl::endBite() {
    JoyStickPressedEnd();
    shared::CaughtEnemy = false;
}

void LionControl::giveJoystickBack() {
    Joystick& stick = joystick();
    stick.vertical.enabled = true;
    stick.horizontal.enabled = true;
}

void LionControl::setGait(float verticalSpeed, const AssetRef<Clip>& clip) {
    joystick().vertical.speed = verticalSpeed;
    play(clip);
}

void LionControl::play(const AssetRef<Clip>& clip) {
    object().require<Animation>().play(clip->name);
}

Joystick& LionControl::joystick() const {
    return JoyStick->require<Joystick>();
}

}  // namespace prowl::game
