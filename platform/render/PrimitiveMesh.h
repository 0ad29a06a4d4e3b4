#pragma once
// The low-poly meshes of the five primitives models are built from. Every primitive fits the
// unit box [-0.5, 0.5]^3 (y up) and is scaled by its part's size: a box of side 1, a sphere and a
// cylinder of diameter 1, a cone with its base at y = -0.5 and its tip at y = 0.5, a capsule one
// unit tall. Triangles wind counter-clockwise seen from outside.
//
// A capsule keeps round ends under any size: its vertices are those of a unit sphere, each with a
// cap sign (+1 upper half, -1 lower half); the shader scales the sphere to the cap's diameter and
// moves each half apart by capsuleShape's offset.

#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Model.h"

namespace prowl {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 faceNormal{0.0f};    // the triangle's normal: flat shading
    Vec3 smoothNormal{0.0f};  // the surface's normal at the vertex: smooth shading
    Vec2 uv{0.0f};
    float capSign = 0.0f;  // capsules only: which half the vertex moves with
};

// Three vertices per triangle: flat shading needs its own normal on every corner.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::size_t triangleCount() const { return vertices.size() / 3; }
};

// Two levels of detail: the full shapes, and coarser ones for parts a few dozen pixels across,
// where the difference cannot be seen but the triangles still cost (a box is a box at both).
enum class MeshDetail { Full, Coarse };
inline constexpr std::size_t kMeshDetails = 2;

// The mesh of one primitive, built anew on each call.
MeshData buildPrimitiveMesh(Primitive shape, MeshDetail detail = MeshDetail::Full);

// How a capsule of `size` is made from its unit-sphere mesh: the sphere is scaled by `scale` and
// each half is moved by `offset` along y (times its cap sign).
struct CapsuleShape {
    Vec3 scale{1.0f};
    float offset = 0.0f;
};
CapsuleShape capsuleShape(Vec3 size);

inline constexpr std::size_t kPrimitiveCount = 5;
// Part batches: one per primitive and level of detail.
inline constexpr std::size_t kPartBatches = kPrimitiveCount * kMeshDetails;
inline constexpr std::size_t batchOf(Primitive shape, MeshDetail detail) {
    return static_cast<std::size_t>(detail) * kPrimitiveCount + static_cast<std::size_t>(shape);
}

}  // namespace prowl
