#pragma once
// The camera that draws the world and what it sees: the enabled Camera on an active object with
// the lowest depth (the first of them in creation order on a tie), its matrices for a framebuffer
// of a given aspect, and the tests that keep what is out of sight, or too small to see, from
// being drawn.

#include <array>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderFrame.h"

namespace prowl {

// The camera that draws, or nullptr when the scene has none switched on.
Camera* drawingCamera(const Scene& scene);

// The view of `camera` for a framebuffer `aspect` (width / height) wide. Its object's scale is
// ignored: a camera sees from a point.
ViewSetup viewOf(const Camera& camera, float aspect);

// The lowest height on the screen (GL's -1 bottom to 1 top) at which the sky of `view` can show:
// the horizon where it crosses the screen lower, less a margin. Below it the ground covers the
// view, or the fog colour the frame is cleared to shows, which is the sky's own colour there.
// -1 when the sky can reach the bottom, 1 or more when none is in sight.
float skyBottomOf(const ViewSetup& view);

// The six planes of a view's frustum; a sphere wholly outside one of them cannot be seen.
class Frustum {
  public:
    explicit Frustum(const Mat4& viewProjection);
    bool seesSphere(Vec3 centre, float radius) const;
    // Whether the axis-aligned box from `low` to `high` may be seen: false only when it is wholly
    // outside one plane. Much tighter than the sphere round a flat, wide box such as a ground chunk.
    bool seesBox(Vec3 low, Vec3 high) const;

  private:
    std::array<Vec4, 6> planes_;
};

// What a camera can see on a framebuffer: a sphere inside its frustum that covers at least
// kSmallestPixels across. Grass tufts and stones far off would cost vertices and show nothing.
class Sight {
  public:
    Sight(const Camera& camera, const ViewSetup& view, int framebufferHeight);
    bool sees(Vec3 centre, float radius) const;
    // How many pixels across a sphere looks from the eye (very many once the eye is inside it).
    float pixelsAcross(Vec3 centre, float radius) const;
    const Frustum& frustum() const { return frustum_; }

    static constexpr float kSmallestPixels = 1.5f;

  private:
    Frustum frustum_;
    Vec3 eye_;
    float pixelsPerUnitAtOne_;  // pixels across of one world unit one unit away
};

}  // namespace prowl
