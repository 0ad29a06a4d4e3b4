#pragma once
// Collision shapes in world space and the exact overlap test between any two of them. Shapes are
// closed: two shapes that only touch overlap. The contact system builds a WorldShape for every
// collider each frame; tests and tools may build them directly.

#include "platform/engine/Math.h"

namespace prowl {

enum class ShapeKind { Sphere, Box, Capsule };

// An axis-aligned box, world units.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool overlaps(const Bounds& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
};

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 centre{0.0f};
    Quat rotation{1, 0, 0, 0};  // box: its axes; capsule: its axis is local y
    float radius = 0.0f;        // sphere and capsule
    Vec3 halfExtents{0.0f};     // box
    float halfSegment = 0.0f;   // capsule: half the distance between the centres of its caps

    static WorldShape sphere(Vec3 centre, float radius);
    static WorldShape box(Vec3 centre, Quat rotation, Vec3 halfExtents);
    static WorldShape capsule(Vec3 centre, Quat rotation, float radius, float halfSegment);

    Bounds bounds() const;
    // Capsule: the two ends of its core segment.
    Vec3 segmentStart() const;
    Vec3 segmentEnd() const;
    // bounds() in two halves: what its turn and size give (a box's reach along the world axes, a
    // capsule's half segment; nothing for a sphere), and the box round it where its centre is. A
    // collider keeps the first while its object keeps its rotation and scale.
    Vec3 spread() const;
    Bounds boundsAt(Vec3 centreAt, Vec3 spreadOf) const;
};

// Whether the two shapes share at least one point.
bool overlaps(const WorldShape& a, const WorldShape& b);

}  // namespace prowl
