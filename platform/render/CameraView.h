#pragma once
// The camera that draws the world and what it sees: the enabled Camera on an active object with
// the lowest depth (the first of them in creation order on a tie), its matrices for a framebuffer
// of a given aspect, and the frustum test that keeps what is out of sight from being drawn.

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

// The six planes of a view's frustum; a sphere wholly outside one of them cannot be seen.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    bool seesSphere(Vec3 centre, float radius) const;

private:
    std::array<Vec4, 6> planes_;
};

}  // namespace prowl
