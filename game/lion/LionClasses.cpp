/*
 * Makes the lion's control and the cameras around it known to the registry by name. The two orbit
 * cameras have no fields of their own and share one helper, which registers the single field they
 * inherit.
 */
#include "game/lion/LionClasses.h"

#include "game/lion/CAMRotateArroundLion.h"
#include "game/lion/CamFollowLion.h"
#include "game/lion/CameraRotateArroundCrocodile.h"
#include "game/lion/LionControl.h"

namespace prowl::game {
namespace {

// `target` belongs to the base, so the member pointer's class is OrbitCamera and not Orbit; the
// field's type is therefore spelled out. The `template` keyword is required because the builder's
// type depends on Orbit.
template <class Orbit>
void registerOrbitCamera(ClassRegistry& classes) {
    classes.add<Orbit>().template field<Ref<SceneObject>>("target", &OrbitCamera::target);
}

}  // namespace

void registerLionClasses(ClassRegistry& classes) {
    classes.add<LionControl>()
        .field("idle", &LionControl::idle)
        .field("walk", &LionControl::walk)
        .field("run", &LionControl::run)
        .field("jump", &LionControl::jump)
        .field("JumpAttack", &LionControl::JumpAttack)
        .field("bite", &LionControl::bite)
        .field("JoyStick", &LionControl::JoyStick)
        .handler("JoyStickMoveUP", &LionControl::JoyStickMoveUP)
        .handler("JoyStickMoveDown", &LionControl::JoyStickMoveDown)
        .handler("JoyStickMoveLeft", &LionControl::JoyStickMoveLeft)
        .handler("JoyStickMoveRight", &LionControl::JoyStickMoveRight)
        .handler("JoyStickPressedEnd", &LionControl::JoyStickPressedEnd)
        .handler("LionJumpButton", &LionControl::LionJumpButton);
    // Both dampings default to 0, which closes none of the gap, so a scene has to set them for the
    // camera to turn or rise after its target. With a rotationDamping of 3, a frame of 0.02 s
    // closes 3 x 0.02 = 0.06 of the heading gap.
    classes.add<CamFollowLion>()
        .field("target", &CamFollowLion::target)
        .field("distance", &CamFollowLion::distance)
        .field("height", &CamFollowLion::height)
        .field("rotationDamping", &CamFollowLion::rotationDamping)
        .field("heightDamping", &CamFollowLion::heightDamping);
    registerOrbitCamera<CAMRotateArroundLion>(classes);
    registerOrbitCamera<CameraRotateArroundCrocodile>(classes);
}

}  // namespace prowl::game
