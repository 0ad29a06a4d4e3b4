#pragma once
// OrbitCamera: circles its camera around the vertical line through its target's position, at
// 50 degrees per second of game time. The centre is taken once, at the behaviour's start (the
// first frame it is enabled), when the camera also turns to face it; turning with its position,
// it keeps facing it. Disabling stops the orbit where it is; enabling again goes on around the
// first centre. The game's orbit classes (CAMRotateArroundLion, CameraRotateArroundCrocodile)
// are this one under their own names.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace prowl::game {

class OrbitCamera : public Behaviour {
  public:
    void onStart() override;
    void onFrame() override;

    Ref<SceneObject> target;  // stored with the scene: the object orbited

  protected:
    OrbitCamera() = default;

  private:
    // Neither is stored with the scene.
    float speedMod = 2.5f;  // x 20 degrees per second
    Vec3 point{0.0f};       // the centre, taken at start
};

}  // namespace prowl::game
