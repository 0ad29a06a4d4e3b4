#pragma once
// CamFollowLion: keeps a level's main camera behind the lion. After every frame's movement it puts
// the camera `distance` behind the target, horizontally, along a heading that eases toward the
// target's heading, at a height that eases toward `height` above it, and looks at the target.
// The camera's own pose carries the heading and height from frame to frame. The level's end
// switches it off in favour of the orbit camera on the same object.

#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

namespace prowl::game {

// a + (b - a) x t, with t clamped to 0..1.
float mix(float a, float b, float t);
// a moved toward b by t (clamped to 0..1) of the shorter way round, in degrees. The result is
// not wrapped again, so it may lie outside 0..360.
float mixAngle(float a, float b, float t);

class CamFollowLion : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "CamFollowLion";

    void onAfterFrame() override;

    // Stored with the scene; the defaults are those of a newly added follow camera.
    Ref<SceneObject> target;       // the object followed
    float distance = 10.0f;        // horizontal distance behind the target, world units
    float height = 5.0f;           // height above the target's position, world units
    float rotationDamping = 0.0f;  // fraction per second of game time of the heading gap closed
    float heightDamping = 0.0f;    // fraction per second of game time of the height gap closed
};

}  // namespace prowl::game
