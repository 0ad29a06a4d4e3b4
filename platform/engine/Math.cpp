#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/PortableMath.h"

namespace prowl {
namespace {

// The spherical blend of two rotations, `t` of the way, along the shorter arc (as glm::slerp,
// with the portable functions).
Quat slerp(Quat from, Quat to, float t) {
    float cosine = glm::dot(from, to);
    if (cosine < 0.0f) {
        to = -to;
        cosine = -cosine;
    }
    // Nearly the same rotation: a straight blend, as the sine below would divide by almost 0.
    if (cosine > 1.0f - std::numeric_limits<float>::epsilon()) return from * (1.0f - t) + to * t;
    const float angle = portable::acos(cosine);
    return (from * portable::sin((1.0f - t) * angle) + to * portable::sin(t * angle)) / portable::sin(angle);
}

// The heading of rotation `q`, whose forward axis is `f`, in radians (toEuler's rule).
float headingRadians(Quat q, Vec3 f) {
    if (std::abs(f.y) < 0.9999f) return portable::atan2(f.x, f.z);
    // Looking straight up or down: the roll is folded into the heading.
    const Vec3 right = q * Vec3{1, 0, 0};
    return portable::atan2(-right.z, right.x);
}

}  // namespace

Quat angleAxis(float degrees, Vec3 axis) {
    const float half = glm::radians(degrees) * 0.5f;
    float s = 0.0f, c = 1.0f;
    portable::sincos(half, s, c);
    return Quat{c, axis.x * s, axis.y * s, axis.z * s};
}

Quat fromEuler(Vec3 d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

float wrapDegrees(float x) {
    // fmod leaves a value already inside one turn as it is, so most calls need no division.
    float r = std::abs(x) < 360.0f ? x : portable::fmod(x, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

Vec3 toEuler(Quat q) {
    // With R = Ry * Rx * Rz the forward axis is (cos p sin y, -sin p, cos p cos y) and the right
    // axis's y component is cos p sin r.
    const Vec3 f = q * kForward;
    const Vec3 right = q * Vec3{1, 0, 0};
    const Vec3 up = q * kWorldUp;
    const float pitch = portable::asin(std::clamp(-f.y, -1.0f, 1.0f));
    const float roll = std::abs(f.y) < 0.9999f ? portable::atan2(right.y, up.y) : 0.0f;
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(headingRadians(q, f))),
            wrapDegrees(glm::degrees(roll))};
}

float headingOf(Quat q) {
    // toEuler(q).y without the pitch and the roll, which the AI and the cameras never ask for.
    return wrapDegrees(glm::degrees(headingRadians(q, q * kForward)));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const float length = glm::length(forward);
    if (!(length > 1e-6f)) return Quat{1, 0, 0, 0};
    const Vec3 z = forward / length;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) x = glm::cross(Vec3{0, 0, 1}, z);  // forward parallel to up
    if (glm::length(x) < 1e-6f) x = glm::cross(Vec3{1, 0, 0}, z);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    glm::mat3 basis{x, y, z};
    return glm::normalize(glm::quat_cast(basis));
}

float angleBetween(Quat a, Quat b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * portable::acos(d));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    if (angle <= 0.0f || angle <= maxDegrees) return to;
    if (maxDegrees <= 0.0f) return from;
    return slerp(from, to, maxDegrees / angle);
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxDistance) {
    const Vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f) return to;
    if (maxDistance <= 0.0f) return from;
    return from + delta / distance * maxDistance;
}

}  // namespace prowl
