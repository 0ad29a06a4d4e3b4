// The primitives' meshes: closed, inside the unit box, every face turned out (with back faces
// culled, a face turned in is a hole), and capsules keep round ends under any size.

#include <gtest/gtest.h>

#include "platform/render/PrimitiveMesh.h"

using namespace prowl;

namespace {

// Where a vertex ends up on a capsule whose halves stand half a unit apart, as on a long capsule.
Vec3 placed(const MeshVertex& v) {
    return v.position + Vec3{0.0f, 0.5f * v.capSign, 0.0f};
}

struct ShapeCase {
    Primitive shape;
    MeshDetail detail;
    const char* name;
};
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

TEST_P(PrimitiveMeshTest, FacesTurnOutAndTheShapeFitsTheUnitBox) {
    const MeshData mesh = buildPrimitiveMesh(GetParam().shape, GetParam().detail);
    ASSERT_GT(mesh.triangleCount(), 0u);
    ASSERT_EQ(mesh.vertices.size() % 3, 0u);
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        const MeshVertex* k = &mesh.vertices[3 * t];
        const Vec3 a = placed(k[0]), b = placed(k[1]), c = placed(k[2]);
        const Vec3 wound = glm::cross(b - a, c - a);
        const Vec3 centroid = (a + b + c) / 3.0f;
        if (glm::length(wound) < 1e-7f) continue;  // a sliver at a pole
        // Every shape is convex around its centre, so an outward face points away from it.
        EXPECT_GT(glm::dot(wound, centroid), 0.0f) << GetParam().name << " triangle " << t << " winds inward";
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(glm::length(k[i].faceNormal), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(k[i].faceNormal, glm::normalize(wound)), 0.99f)
                << GetParam().name << " triangle " << t;
            EXPECT_NEAR(glm::length(k[i].smoothNormal), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(k[i].smoothNormal, k[i].faceNormal), 0.0f)
                << GetParam().name << " triangle " << t;
            for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(k[i].position[axis]), 0.5f + 1e-5f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPrimitive, PrimitiveMeshTest,
                         ::testing::Values(ShapeCase{Primitive::Box, MeshDetail::Full, "box"},
                                           ShapeCase{Primitive::Sphere, MeshDetail::Full, "sphere"},
                                           ShapeCase{Primitive::Capsule, MeshDetail::Full, "capsule"},
                                           ShapeCase{Primitive::Cylinder, MeshDetail::Full, "cylinder"},
                                           ShapeCase{Primitive::Cone, MeshDetail::Full, "cone"},
                                           ShapeCase{Primitive::Sphere, MeshDetail::Coarse, "coarseSphere"},
                                           ShapeCase{Primitive::Capsule, MeshDetail::Coarse, "coarseCapsule"},
                                           ShapeCase{Primitive::Cylinder, MeshDetail::Coarse,
                                                     "coarseCylinder"},
                                           ShapeCase{Primitive::Cone, MeshDetail::Coarse, "coarseCone"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PrimitiveMesh, CoarseShapesHaveFewerTriangles) {
    for (Primitive p : {Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder, Primitive::Cone})
        EXPECT_LE(buildPrimitiveMesh(p, MeshDetail::Coarse).triangleCount() * 3,
                  buildPrimitiveMesh(p, MeshDetail::Full).triangleCount() * 2)
            << "at most two thirds";
}

TEST(CapsuleShape, EndsStayRoundAndTheLengthIsKept) {
    struct Case {
        Vec3 size;
        Vec3 scale;
        float offset;
    };
    const Case cases[] = {
        {{0.5f, 2.0f, 0.5f}, {0.5f, 0.5f, 0.5f}, 0.75f},  // a long leg: caps of its width
        {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},   // as long as wide: a sphere
        {{1.0f, 0.4f, 1.0f}, {1.0f, 0.4f, 1.0f}, 0.0f},   // shorter than wide: a flattened sphere
        {{0.3f, 1.0f, 0.6f}, {0.3f, 0.3f, 0.6f}, 0.35f},  // an oval section: caps of the narrow side
    };
    for (const Case& c : cases) {
        const CapsuleShape shape = capsuleShape(c.size);
        EXPECT_EQ(shape.scale, c.scale);
        EXPECT_NEAR(shape.offset, c.offset, 1e-6f);
        // The unit sphere's poles, scaled and moved apart, reach the ends of the size.
        EXPECT_NEAR(0.5f * shape.scale.y + shape.offset, 0.5f * c.size.y, 1e-6f);
    }
}
