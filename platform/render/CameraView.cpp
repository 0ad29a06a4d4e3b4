#include "platform/render/CameraView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace prowl {

Camera* drawingCamera(const Scene& scene) {
    Camera* best = nullptr;
    scene.each<Camera>([&](Camera& camera) {
        if (camera.activeAndEnabled() && (!best || camera.depth < best->depth)) best = &camera;
    });
    return best;
}

namespace {

float fieldOfViewOf(const Camera& camera) {
    return std::clamp(camera.fieldOfView, 1.0f, 179.0f);
}

}  // namespace

ViewSetup viewOf(const Camera& camera, float aspect) {
    const SceneObject& object = camera.object();
    const glm::mat3 axes = glm::mat3_cast(glm::normalize(object.rotation()));
    const Vec3 eye = object.position() + axes * camera.shake;
    // Rows: the camera's right and up, and its forward turned into GL's -z. The sign of the last
    // row is the mirror from the game's left-handed world into GL's eye space.
    Mat4 view{1.0f};
    for (int i = 0; i < 3; ++i) {
        view[i][0] = axes[0][i];
        view[i][1] = axes[1][i];
        view[i][2] = -axes[2][i];
    }
    view[3] = Vec4{-glm::dot(axes[0], eye), -glm::dot(axes[1], eye), glm::dot(axes[2], eye), 1.0f};

    const float nearPlane = std::max(camera.nearPlane, 0.01f);
    const float farPlane = std::max(camera.farPlane, nearPlane * 2.0f);
    const Mat4 projection =
        glm::perspective(glm::radians(fieldOfViewOf(camera)), std::max(aspect, 1e-3f), nearPlane, farPlane);
    return {.hasCamera = true,
            .view = view,
            .projection = projection,
            .viewProjection = projection * view,
            .eye = eye};
}

float skyBottomOf(const ViewSetup& view) {
    // A point (x, y) of the screen at the far plane is the eye's ray through it. Its height over
    // the eye's, times the point's positive w, is linear in x and y: a x + b y + k.
    const Mat4 toWorld = glm::inverse(view.viewProjection);
    const Vec4 heightRow = glm::row(toWorld, 1) - view.eye.y * glm::row(toWorld, 3);
    const float a = heightRow.x, b = heightRow.y, k = heightRow.z + heightRow.w;
    if (!(b > 1e-6f * (std::abs(a) + std::abs(k)))) return -1.0f;  // a sky that does not rise upwards
    constexpr float kMargin = 0.1f;  // a few degrees of the sky's glow under the horizon
    const float left = -(k - a) / b, right = -(k + a) / b;
    return std::max(std::min(left, right) - kMargin, -1.0f);
}

Frustum::Frustum(const Mat4& m) {
    // Gribb and Hartmann: each plane is a sum or difference of the matrix's last row and another.
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::seesSphere(Vec3 centre, float radius) const {
    return std::all_of(planes_.begin(), planes_.end(),
                       [&](const Vec4& p) { return glm::dot(Vec3(p), centre) + p.w >= -radius; });
}

bool Frustum::seesBox(Vec3 low, Vec3 high) const {
    // The corner furthest along each plane's normal is the last to leave its side.
    return std::all_of(planes_.begin(), planes_.end(), [&](const Vec4& p) {
        const Vec3 corner{p.x >= 0.0f ? high.x : low.x, p.y >= 0.0f ? high.y : low.y,
                          p.z >= 0.0f ? high.z : low.z};
        return glm::dot(Vec3(p), corner) + p.w >= 0.0f;
    });
}

Sight::Sight(const Camera& camera, const ViewSetup& view, int framebufferHeight)
    : frustum_(view.viewProjection),
      eye_(view.eye),
      pixelsPerUnitAtOne_(static_cast<float>(framebufferHeight) /
                          (2.0f * std::tan(glm::radians(fieldOfViewOf(camera)) * 0.5f))) {}

bool Sight::sees(Vec3 centre, float radius) const {
    return frustum_.seesSphere(centre, radius) && pixelsAcross(centre, radius) >= kSmallestPixels;
}

float Sight::pixelsAcross(Vec3 centre, float radius) const {
    const float distance = glm::distance(centre, eye_);
    return distance <= radius ? INFINITY : 2.0f * radius * pixelsPerUnitAtOne_ / distance;
}

}  // namespace prowl
