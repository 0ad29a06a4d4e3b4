#pragma once
// CamFollowLion: keeps a level's main camera behind the lion. After every frame's movement it puts
// the camera `distance` behind the target, horizontally, along a heading that eases toward the
// target's heading, at a height that eases toward `height` above it, and looks at the target.
// The camera's own pose carries the heading and height from frame to frame. The level's end
// switches it off in favour of the orbit camera on the same object.
//
// On top of that it keeps the lion in view: where the ground (a canyon wall, a hill) or an
// obstacle (a rock, a tree's trunk or crown) stands between the lion and that place, the camera
// comes in along its line of sight to just before it, at once, and goes back out over a moment
// once the way is clear; it never sinks into the ground. The height it eases from is the one it
// would have had without coming in, so the correction leaves the following itself unchanged.

#include <optional>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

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

    // Room the camera keeps from the ground and from obstacles, world units.
    static constexpr float kClearance = 0.4f;
    // The nearest the camera comes to the target, world units.
    static constexpr float kNearest = 1.5f;
    // How fast it goes back out, in shares of the whole way per second of game time.
    static constexpr float kEaseOut = 1.5f;

  private:
    // `eye` brought in toward `look` before whatever would hide `look` from it.
    Vec3 keptInView(Vec3 eye, Vec3 look, float dt);

    float reach_ = 1.0f;          // the share of the way out from the target used last frame
    std::optional<Vec3> placed_;  // where this step last put the camera
    float heightBeforeCorrection_ = 0.0f;
};

}  // namespace prowl::game
