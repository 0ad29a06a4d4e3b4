#include "platform/render/PartTriangles.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace prowl {
namespace {

constexpr std::size_t kBatches = kPartBatches;

Primitive shapeOf(std::size_t batch) {
    return static_cast<Primitive>(batch % kPrimitiveCount);
}

std::uint8_t unitByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A component of a unit vector, rounded to the nearest of -127..127 (cheaper than lround, which
// the writer would call three times a vertex).
std::int8_t signedByte(float value) {
    const float scaled = std::clamp(value, -1.0f, 1.0f) * 127.0f;
    return static_cast<std::int8_t>(scaled + (scaled < 0.0f ? -0.5f : 0.5f));
}

// A part's size as its mesh is scaled, and how far a capsule's halves move apart.
struct PartScale {
    Vec3 scale{1.0f};
    float capOffset = 0.0f;
};
PartScale partScale(Vec3 size, bool capsule) {
    if (!capsule) return {size, 0.0f};
    const CapsuleShape c = capsuleShape(size);
    return {c.scale, c.offset};
}

// Whether the triangle a, b, c shows its front to `eye`: its corners wind as every outward face
// does, seen from there. Only a triangle plainly turned away is answered no; one seen nearly
// edge-on is left to the GPU's own test, so nothing it would draw is ever left out.
bool facesEye(Vec3 a, Vec3 b, Vec3 c, Vec3 eye) {
    constexpr float kEdgeOn = 1e-3f;  // the sine of the angle under which a face counts as edge-on
    const Vec3 wound = glm::cross(b - a, c - a), toEye = eye - a;
    return glm::dot(wound, toEye) >= -kEdgeOn * glm::length(wound) * glm::length(toEye);
}

// Writes the triangles of `mesh` placed as `part` from `out` on, those turned away from `eye`
// left out when there is one; returns how many vertices it wrote.
std::size_t writeInstance(const MeshData& mesh, const PartInstance& part, bool capsule,
                          const std::optional<Vec3>& eye, PartVertex* out) {
    const PartScale s = partScale(Vec3(part.sizeFlat), capsule);
    const bool flat = part.sizeFlat.w > 0.5f;
    const Vec3 normalScale = 1.0f / s.scale;
    const std::array<std::uint8_t, 4> colorLayer = {
        unitByte(part.colorLayer.r), unitByte(part.colorLayer.g), unitByte(part.colorLayer.b),
        static_cast<std::uint8_t>(std::clamp(std::lround(part.colorLayer.w), 0L, 255L))};
    auto placed = [&](const MeshVertex& v) {
        const Vec4 at{v.position * s.scale + Vec3{0.0f, s.capOffset * v.capSign, 0.0f}, 1.0f};
        return Vec3{glm::dot(part.row0, at), glm::dot(part.row1, at), glm::dot(part.row2, at)};
    };
    PartVertex* const first = out;
    const std::size_t corners = mesh.vertices.size() - mesh.vertices.size() % 3;
    for (std::size_t t = 0; t < corners; t += 3) {
        const MeshVertex* corner = &mesh.vertices[t];
        const std::array<Vec3, 3> world = {placed(corner[0]), placed(corner[1]), placed(corner[2])};
        if (eye && !facesEye(world[0], world[1], world[2], *eye)) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            const MeshVertex& v = corner[k];
            const Vec3 local = (flat ? v.faceNormal : v.smoothNormal) * normalScale;
            Vec3 n{glm::dot(Vec3(part.normal0), local), glm::dot(Vec3(part.normal1), local),
                   glm::dot(Vec3(part.normal2), local)};
            const float length = glm::length(n);
            n = length > 0.0f ? n / length : Vec3{0.0f, 1.0f, 0.0f};
            *out++ = {.position = world[k],
                      .normal = {signedByte(n.x), signedByte(n.y), signedByte(n.z), 0},
                      .colorLayer = colorLayer,
                      .uv = v.uv};
        }
    }
    return static_cast<std::size_t>(out - first);
}

}  // namespace

PartTriangles::PartTriangles() {
    for (std::size_t batch = 0; batch < kBatches; ++batch)
        meshes_[batch] = buildPrimitiveMesh(shapeOf(batch), static_cast<MeshDetail>(batch / kPrimitiveCount));
}

void PartTriangles::write(const std::array<std::vector<PartInstance>, kPartBatches>& batches,
                          std::vector<PartVertex>& out, std::optional<Vec3> eye) const {
    // Room for every triangle of every part, but made (and so in memory) only a step ahead of the
    // writing: about half the triangles face away from the eye and are never written.
    constexpr std::size_t kStep = 4096;  // vertices, 112 KB
    std::size_t total = 0;
    for (std::size_t batch = 0; batch < kBatches; ++batch)
        total += batches[batch].size() * meshes_[batch].vertices.size();
    out.clear();
    out.reserve(total);
    std::size_t used = 0;
    for (std::size_t batch = 0; batch < kBatches; ++batch) {
        const MeshData& mesh = meshes_[batch];
        const bool capsule = shapeOf(batch) == Primitive::Capsule;
        for (const PartInstance& part : batches[batch]) {
            if (out.size() < used + mesh.vertices.size())
                out.resize(std::min(total, used + std::max(mesh.vertices.size(), kStep)));
            used += writeInstance(mesh, part, capsule, eye, out.data() + used);
        }
    }
    out.resize(used);
}

}  // namespace prowl
