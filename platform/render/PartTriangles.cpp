#include "platform/render/PartTriangles.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// The writer's arithmetic, spelled out in floats. The browser's build is optimised for size, and
// there glm's small operators stay calls of their own: a vertex made through them cost three
// times as much. Each sum is taken in the order glm takes it (a vec4's dot product as
// (x + y) + (z + w), a vec3's as (x + y) + z), so every vertex comes out the same to the bit.
float dot3(float ax, float ay, float az, float bx, float by, float bz) {
    return ax * bx + ay * by + az * bz;
}
// A point through one row of a part's frame: the row's dot product with (x, y, z, 1).
float throughRow(const Vec4& row, float x, float y, float z) {
    return (row.x * x + row.y * y) + (row.z * z + row.w);
}

// Whether the triangle a, b, c shows its front to `eye`: its corners wind as every outward face
// does, seen from there. Only a triangle plainly turned away is answered no; one seen nearly
// edge-on is left to the GPU's own test, so nothing it would draw is ever left out.
bool facesEye(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& eye) {
    constexpr float kEdgeOn = 1e-3f;  // the sine of the angle under which a face counts as edge-on
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const float wx = uy * vz - vy * uz, wy = uz * vx - vz * ux, wz = ux * vy - vx * uy;  // u x v
    const float ex = eye.x - a.x, ey = eye.y - a.y, ez = eye.z - a.z;
    const float wound = std::sqrt(dot3(wx, wy, wz, wx, wy, wz)),
                toEye = std::sqrt(dot3(ex, ey, ez, ex, ey, ez));
    return dot3(wx, wy, wz, ex, ey, ez) >= -kEdgeOn * wound * toEye;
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
    PartVertex* const first = out;
    const std::size_t corners = mesh.vertices.size() - mesh.vertices.size() % 3;
    for (std::size_t t = 0; t < corners; t += 3) {
        const MeshVertex* corner = &mesh.vertices[t];
        std::array<Vec3, 3> world;
        for (std::size_t k = 0; k < 3; ++k) {
            // Sized (a capsule's halves moved apart), then through the part's frame.
            const MeshVertex& v = corner[k];
            const float x = v.position.x * s.scale.x + 0.0f,
                        y = v.position.y * s.scale.y + s.capOffset * v.capSign,
                        z = v.position.z * s.scale.z + 0.0f;
            world[k] = {throughRow(part.row0, x, y, z), throughRow(part.row1, x, y, z),
                        throughRow(part.row2, x, y, z)};
        }
        if (eye && !facesEye(world[0], world[1], world[2], *eye)) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            const MeshVertex& v = corner[k];
            const Vec3& normal = flat ? v.faceNormal : v.smoothNormal;
            const float lx = normal.x * normalScale.x, ly = normal.y * normalScale.y,
                        lz = normal.z * normalScale.z;
            const float nx = dot3(part.normal0.x, part.normal0.y, part.normal0.z, lx, ly, lz),
                        ny = dot3(part.normal1.x, part.normal1.y, part.normal1.z, lx, ly, lz),
                        nz = dot3(part.normal2.x, part.normal2.y, part.normal2.z, lx, ly, lz);
            const float length = std::sqrt(dot3(nx, ny, nz, nx, ny, nz));
            PartVertex& written = *out++;
            written.position = world[k];
            if (length > 0.0f)
                written.normal = {signedByte(nx / length), signedByte(ny / length), signedByte(nz / length),
                                  0};
            else
                written.normal = {0, 127, 0, 0};
            written.colorLayer = colorLayer;
            written.uv = v.uv;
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
