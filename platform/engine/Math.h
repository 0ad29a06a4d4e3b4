#pragma once
// Math of the game world. Angles are in degrees. Heading is the rotation about world y:
// heading 0 faces +z and a positive heading turns toward +x. Local +z is an object's forward axis,
// local +y its up axis. World up is (0, 1, 0).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace prowl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

// Rotation from Euler angles in degrees, applied roll (z), then pitch (x), then heading (y).
Quat fromEuler(Vec3 degrees);
// Euler angles in degrees of a rotation, each reduced to 0..360; the inverse of fromEuler.
Vec3 toEuler(Quat rotation);
// The heading (yaw) of a rotation in degrees, 0..360.
float headingOf(Quat rotation);
// Rotation whose forward axis points along `forward` and whose up axis is as close to `up` as possible.
// A zero or vertical-with-vertical-up forward gives the identity's nearest sensible answer.
Quat lookRotation(Vec3 forward, Vec3 up = kWorldUp);
// `from` turned towards `to` by at most maxDegrees; lands exactly on `to` when it is nearer.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// `from` moved in a straight line towards `to` by at most maxDistance; lands exactly on `to` when nearer.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxDistance);
// The angle in degrees between two rotations, 0..180.
float angleBetween(Quat a, Quat b);
// Rotation by `degrees` about `axis` (a unit vector), in the sense of an increasing heading about +y.
Quat angleAxis(float degrees, Vec3 axis);
// `x` reduced into 0..360.
float wrapDegrees(float x);

}  // namespace prowl
