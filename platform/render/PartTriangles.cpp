/*
 * Expands placed part instances into world-space triangle corners on the CPU. The constructor
 * builds one mesh per batch; write() then sums the vertices needed, sizes the output once and
 * gives each instance its own slice, which writeInstance fills from the batch's mesh.
 */
#include "platform/render/PartTriangles.h"

#include <algorithm>
#include <cmath>

namespace prowl {
namespace {

constexpr std::size_t kBatches = kPartBatches;

// Inverts batchOf: batch 7 is shape 7 % 5 = 2 at detail 7 / 5 = 1, the coarse one.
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

void writeInstance(const MeshData& mesh, const PartInstance& part, bool capsule, PartVertex* out) {
    const PartScale s = partScale(Vec3(part.sizeFlat), capsule);
    const bool flat = part.sizeFlat.w > 0.5f;
    // Normals take the inverse of the size, since the instance's normal rows cover its frame
    // alone; this needs every size to be non-zero.
    const Vec3 normalScale = 1.0f / s.scale;
    // Colours are scaled to 0..255, but the layer is an index and is just rounded: 3.0 is stored
    // as 3.
    const std::array<std::uint8_t, 4> colorLayer = {
        unitByte(part.colorLayer.r), unitByte(part.colorLayer.g), unitByte(part.colorLayer.b),
        static_cast<std::uint8_t>(std::clamp(std::lround(part.colorLayer.w), 0L, 255L))};
    for (const MeshVertex& v : mesh.vertices) {
        // The cap offset is added after scaling, as it is already in the part's units: a capsule
        // of size (1, 3, 1) has scale 1 and offset 1, so its poles land at y = 1.5 and -1.5.
        const Vec4 at{v.position * s.scale + Vec3{0.0f, s.capOffset * v.capSign, 0.0f}, 1.0f};
        const Vec3 local = (flat ? v.faceNormal : v.smoothNormal) * normalScale;
        Vec3 n{glm::dot(Vec3(part.normal0), local), glm::dot(Vec3(part.normal1), local),
               glm::dot(Vec3(part.normal2), local)};
        const float length = glm::length(n);
        n = length > 0.0f ? n / length : Vec3{0.0f, 1.0f, 0.0f};
        *out++ = {.position = {glm::dot(part.row0, at), glm::dot(part.row1, at), glm::dot(part.row2, at)},
                  .normal = {signedByte(n.x), signedByte(n.y), signedByte(n.z), 0},
                  .colorLayer = colorLayer,
                  .uv = v.uv};
    }
}

}  // namespace

PartTriangles::PartTriangles() {
    for (std::size_t batch = 0; batch < kBatches; ++batch)
        meshes_[batch] = buildPrimitiveMesh(shapeOf(batch), static_cast<MeshDetail>(batch / kPrimitiveCount));
}

void PartTriangles::write(const std::array<std::vector<PartInstance>, kPartBatches>& batches,
                          std::vector<PartVertex>& out) const {
    std::size_t total = 0;
    for (std::size_t batch = 0; batch < kBatches; ++batch)
        total += batches[batch].size() * meshes_[batch].vertices.size();
    // Resizing may move the storage, so the write pointer is taken afterwards.
    out.resize(total);
    PartVertex* next = out.data();
    for (std::size_t batch = 0; batch < kBatches; ++batch) {
        const MeshData& mesh = meshes_[batch];
        const bool capsule = shapeOf(batch) == Primitive::Capsule;
        for (const PartInstance& part : batches[batch]) {
            writeInstance(mesh, part, capsule, next);
            next += mesh.vertices.size();
        }
    }
}

}  // namespace prowl
