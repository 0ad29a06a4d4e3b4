/*
 * Tests two world-space collision shapes for a shared point and works out their axis-aligned
 * bounds. Each test that involves a sphere or capsule becomes a distance check: the sphere shrinks
 * to its centre and the capsule to its core segment, while the radii become the reach allowed
 * between them. Two boxes have no such core, so they go through a separating-axis test instead.
 * The overlap test orders the pair by kind first, so each helper is written for one order only.
 * Nothing here is cached or shared between calls.
 */
#include "platform/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <utility>

namespace prowl {
namespace {

// Parallel box edges make the cross-product axes of the box test degenerate; this keeps them from
// reporting a separation that is not there.
constexpr float kParallelEpsilon = 1e-6f;
// Golden-section steps for the segment-box distance: the interval shrinks to 0.618^40 (about 1e-8)
// of the segment, far below a collider's size.
constexpr int kSegmentSearchSteps = 40;

// Projects p onto the line and holds the result to the segment. A segment of no length takes t =
// 0, which avoids dividing by zero and measures to a.
float distanceSqPointSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    const float t = lengthSq > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
    const Vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

// The closest points of segments p1q1 and p2q2 (Ericson, Real-Time Collision Detection, 5.1.9).
float distanceSqSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kParallelEpsilon && e <= kParallelEpsilon) {
        // both are points
    } else if (a <= kParallelEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kParallelEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have no single closest pair, so s = 0 is taken and t follows from
            // it.
            s = denom > 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for this s, not yet held to 0..1. If it falls outside, t moves to the
            // nearer end and s must be worked out again for that end, or the pair would no longer
            // be the closest.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

float distanceSqPointBox(Vec3 p, const WorldShape& box) {
    // Turned into the box's own axes, where its faces lie at plus and minus halfExtents.
    const Vec3 local = glm::inverse(box.rotation) * (p - box.centre);
    // An axis on which the point lies between the faces adds nothing, so a point inside gives 0.
    // With half extents of 1, a local point (3, 0.5, -2) leaves (2, 0, 1), a squared distance of
    // 5.
    const Vec3 outside = glm::max(glm::abs(local) - box.halfExtents, Vec3(0.0f));
    return glm::dot(outside, outside);
}

// Whether some point of segment ab lies within `reach` of the box. The distance from a point to a
// box changes no faster than the point moves and is convex along the segment, so the ends and the
// middle settle most cases and a golden-section search finds the nearest point for the rest.
bool segmentWithinReachOfBox(Vec3 a, Vec3 b, const WorldShape& box, float reach) {
    auto at = [&](float t) { return distanceSqPointBox(a + (b - a) * t, box); };
    const float reachSq = reach * reach;
    if (at(0.0f) <= reachSq || at(1.0f) <= reachSq) return true;
    // No point of the segment is farther from the middle than half its length. With the middle 5
    // away and a length of 4, nothing comes nearer than 3, so a reach of 2 is refused without a
    // search.
    if (std::sqrt(at(0.5f)) - 0.5f * glm::length(b - a) > reach) return false;
    constexpr float kInverseGolden = 0.6180339887f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - kInverseGolden * (hi - lo);
    float x2 = lo + kInverseGolden * (hi - lo);
    float f1 = at(x1);
    float f2 = at(x2);
    for (int i = 0; i < kSegmentSearchSteps && std::min(f1, f2) > reachSq; ++i) {
        // The minimum lies on the side of the smaller probe, so the other end is cut off. The
        // golden ratio lets the kept probe serve again: after cutting 0..1 at 0.618, the old x1 at
        // 0.382 is the new x2, and only one distance is computed per step.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInverseGolden * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInverseGolden * (hi - lo);
            f2 = at(x2);
        }
    }
    return std::min(f1, f2) <= reachSq;
}

// Separating-axis test of two oriented boxes (Ericson, 4.4.1).
bool boxesOverlap(const WorldShape& a, const WorldShape& b) {
    const glm::mat3 ra = glm::mat3_cast(a.rotation);
    const glm::mat3 rb = glm::mat3_cast(b.rotation);
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The axes of b seen from a, so that the projections below need only these products.
            r[i][j] = glm::dot(ra[i], rb[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallelEpsilon;
        }
    const Vec3 d = b.centre - a.centre;
    const float t[3] = {glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;

    // The face axes of a, then those of b. The strict comparison lets boxes that just touch count
    // as overlapping.
    for (int i = 0; i < 3; ++i) {
        const float reach = ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > reach) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float reach = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > reach) return false;
    }
    // The cross products of one edge direction from each box, which find the gap between boxes
    // that pass edge to edge. An edge along i or j has no extent on its own cross product, so only
    // the other two axes of each box add to the reach.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float reachA = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float reachB = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reachA + reachB) return false;
        }
    }
    return true;
}

// Compares squares to spare a root; reach must not be negative, since squaring would hide the
// sign.
bool within(float distanceSq, float reach) {
    return distanceSq <= reach * reach;
}

}  // namespace

WorldShape WorldShape::sphere(Vec3 centre, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.centre = centre;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::box(Vec3 centre, Quat rotation, Vec3 halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.centre = centre;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    return s;
}

// The caps lie beyond halfSegment: radius 0.5 and halfSegment 1 make a capsule 3 long.
WorldShape WorldShape::capsule(Vec3 centre, Quat rotation, float radius, float halfSegment) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.centre = centre;
    s.rotation = rotation;
    s.radius = radius;
    s.halfSegment = halfSegment;
    return s;
}

Vec3 WorldShape::segmentStart() const {
    return centre - spread();
}
Vec3 WorldShape::segmentEnd() const {
    return centre + spread();
}

Vec3 WorldShape::spread() const {
    switch (kind) {
        case ShapeKind::Sphere:
            break;
        case ShapeKind::Box: {
            const glm::mat3 axes = glm::mat3_cast(rotation);
            // The absolute values add up each axis's reach whichever way it points. Half extents
            // (2, 1, 1) turned a quarter round z give (1, 2, 1).
            return glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                   glm::abs(axes[2]) * halfExtents.z;
        }
        case ShapeKind::Capsule:
            return rotation * Vec3(0.0f, halfSegment, 0.0f);
    }
    return Vec3(0.0f);
}

// spreadOf must come from spread() at the same rotation and size; the shape's own centre is not
// read.
Bounds WorldShape::boundsAt(Vec3 centreAt, Vec3 spreadOf) const {
    switch (kind) {
        case ShapeKind::Sphere:
            return {centreAt - Vec3(radius), centreAt + Vec3(radius)};
        case ShapeKind::Box:
            return {centreAt - spreadOf, centreAt + spreadOf};
        case ShapeKind::Capsule: {
            const Vec3 a = centreAt - spreadOf;
            const Vec3 b = centreAt + spreadOf;
            // A capsule's spread keeps its signs, so either end may be the lower one on an axis.
            return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
        }
    }
    return {};
}

Bounds WorldShape::bounds() const {
    return boundsAt(centre, spread());
}

bool overlaps(const WorldShape& a, const WorldShape& b) {
    // The swapped call cannot swap again, as its kinds are then in order.
    if (b.kind < a.kind) return overlaps(b, a);  // below, a's kind comes first in ShapeKind
    switch (a.kind) {
        case ShapeKind::Sphere: {
            const Vec3 d = a.centre - b.centre;
            switch (b.kind) {
                case ShapeKind::Sphere:
                    return within(glm::dot(d, d), a.radius + b.radius);
                case ShapeKind::Box:
                    return within(distanceSqPointBox(a.centre, b), a.radius);
                case ShapeKind::Capsule:
                    return within(distanceSqPointSegment(a.centre, b.segmentStart(), b.segmentEnd()),
                                  a.radius + b.radius);
            }
            break;
        }
        case ShapeKind::Box:
            if (b.kind == ShapeKind::Box) return boxesOverlap(a, b);
            // Here b can only be a capsule, so the box goes in as a.
            return segmentWithinReachOfBox(b.segmentStart(), b.segmentEnd(), a, b.radius);
        case ShapeKind::Capsule:
            return within(
                distanceSqSegmentSegment(a.segmentStart(), a.segmentEnd(), b.segmentStart(), b.segmentEnd()),
                a.radius + b.radius);
    }
    return false;
}

}  // namespace prowl
