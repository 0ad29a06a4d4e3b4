// The placed parts as triangles in the world: each primitive sized, turned and moved by its part's
// frame (a capsule's ends round under any size), normals that follow the surface under uneven
// sizes, the material's colour and texture layer on every corner, and the triangles turned away
// from the eye left out just as the screen's culling leaves them.

#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <optional>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/render/CameraView.h"
#include "platform/render/PartTriangles.h"

using namespace prowl;

namespace {

// A part of `size` at `frame`, as the model placer lays it out.
PartInstance partAt(const Mat4& frame, Vec3 size, bool flat, Vec4 colorLayer = {0.5f, 0.5f, 0.5f, 0.0f}) {
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(frame));
    return {glm::row(frame, 0),
            glm::row(frame, 1),
            glm::row(frame, 2),
            Vec4(glm::row(normals, 0), 0.0f),
            Vec4(glm::row(normals, 1), 0.0f),
            Vec4(glm::row(normals, 2), 0.0f),
            Vec4(size, flat ? 1.0f : 0.0f),
            colorLayer};
}

Vec3 normalOf(const PartVertex& v) {
    return glm::normalize(Vec3{v.normal[0], v.normal[1], v.normal[2]} / 127.0f);
}

struct ShapeCase {
    Primitive shape;
    Vec3 size;
    bool flat;
    const char* name;
};

}  // namespace

TEST(PartTriangles, EachShapeFillsItsPartsBoxWithNormalsTurnedOut) {
    const ShapeCase cases[] = {
        {Primitive::Box, {2.0f, 0.5f, 1.0f}, true, "box"},
        {Primitive::Sphere, {3.0f, 1.0f, 1.5f}, false, "squashedSphere"},
        {Primitive::Sphere, {1.0f, 2.0f, 0.5f}, true, "flatEgg"},
        {Primitive::Capsule, {0.4f, 2.5f, 0.4f}, false, "longCapsule"},
        {Primitive::Cylinder, {0.3f, 3.0f, 0.3f}, true, "trunk"},
        {Primitive::Cone, {2.0f, 1.0f, 2.0f}, true, "wideCone"},
        {Primitive::Cone, {0.5f, 3.0f, 0.5f}, false, "spike"},
    };
    const Mat4 frame = glm::rotate(glm::translate(Mat4{1.0f}, Vec3{5.0f, 1.0f, -3.0f}), 0.7f,
                                   glm::normalize(Vec3{1.0f, 2.0f, 0.5f}));
    const Mat4 toLocal = glm::inverse(frame);
    const PartTriangles triangles;
    for (const ShapeCase& c : cases) {
        std::array<std::vector<PartInstance>, kPartBatches> batches;
        batches[batchOf(c.shape, MeshDetail::Full)].push_back(partAt(frame, c.size, c.flat));
        std::vector<PartVertex> out;
        triangles.write(batches, out);
        ASSERT_EQ(out.size(), triangles.verticesOf(batchOf(c.shape, MeshDetail::Full))) << c.name;
        Vec3 low{INFINITY}, high{-INFINITY};
        for (std::size_t t = 0; t + 2 < out.size(); t += 3) {
            const Vec3 a{toLocal * Vec4(out[t].position, 1.0f)}, b{toLocal * Vec4(out[t + 1].position, 1.0f)},
                c3{toLocal * Vec4(out[t + 2].position, 1.0f)};
            for (const Vec3& p : {a, b, c3}) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
            const Vec3 wound = glm::cross(b - a, c3 - a);
            if (glm::length(wound) < 1e-6f) continue;  // a sliver at a pole
            const Vec3 face = glm::normalize(Vec3(frame * Vec4(wound, 0.0f)));
            for (int k = 0; k < 3; ++k) {
                const Vec3 n = normalOf(out[t + static_cast<std::size_t>(k)]);
                // Flat corners carry their face's normal; smooth ones lean from it but stay outward.
                EXPECT_GT(glm::dot(n, face), c.flat ? 0.999f : 0.0f) << c.name << " triangle " << t / 3;
            }
        }
        // Sized to the part: every shape reaches the faces of its box and no further.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(high[axis], 0.5f * c.size[axis], 1e-3f) << c.name << " axis " << axis;
            EXPECT_NEAR(low[axis], -0.5f * c.size[axis], 1e-3f) << c.name << " axis " << axis;
        }
    }
}

TEST(PartTriangles, BatchesFollowEachOtherAndCarryColourAndLayer) {
    std::array<std::vector<PartInstance>, kPartBatches> batches;
    const std::size_t boxes = batchOf(Primitive::Box, MeshDetail::Full);
    const std::size_t farCones = batchOf(Primitive::Cone, MeshDetail::Coarse);
    batches[boxes].push_back(partAt(Mat4{1.0f}, Vec3{1.0f}, true, {1.0f, 0.0f, 0.5f, 3.0f}));
    batches[boxes].push_back(partAt(Mat4{1.0f}, Vec3{1.0f}, true, {0.2f, 0.4f, 0.6f, 255.0f}));
    // A colour beyond white (content may brighten a material) is drawn white, not wrapped round.
    batches[farCones].push_back(partAt(Mat4{1.0f}, Vec3{1.0f}, false, {1.5f, -0.2f, 0.0f, 7.0f}));
    std::vector<PartVertex> out(5000);  // left over from a bigger frame
    const PartTriangles triangles;
    triangles.write(batches, out);

    const std::size_t box = triangles.verticesOf(boxes), cone = triangles.verticesOf(farCones);
    ASSERT_EQ(out.size(), 2 * box + cone);
    const std::array<std::uint8_t, 4> expected[] = {{255, 0, 128, 3}, {51, 102, 153, 255}, {255, 0, 0, 7}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t part = i < box ? 0 : i < 2 * box ? 1 : 2;
        ASSERT_EQ(out[i].colorLayer, expected[part]) << "vertex " << i;
    }
}

TEST(PartTriangles, TrianglesTurnedFromTheEyeAreLeftOutAsTheScreenWouldCullThem) {
    // Parts as a model lays them out, one of them mirrored (a negative scale turns its winding).
    const Mat4 turned = glm::rotate(glm::translate(Mat4{1.0f}, Vec3{0.0f, 1.0f, 6.0f}), 0.9f,
                                    glm::normalize(Vec3{0.3f, 1.0f, -0.2f}));
    std::array<std::vector<PartInstance>, kPartBatches> batches;
    batches[batchOf(Primitive::Box, MeshDetail::Full)].push_back(partAt(turned, {2.0f, 1.0f, 1.5f}, true));
    batches[batchOf(Primitive::Box, MeshDetail::Full)].push_back(
        partAt(glm::scale(glm::translate(Mat4{1.0f}, Vec3{-2.5f, 0.5f, 5.0f}), Vec3{-1.0f, 1.0f, 1.0f}),
               {1.0f, 1.0f, 1.0f}, true));
    batches[batchOf(Primitive::Sphere, MeshDetail::Full)].push_back(
        partAt(glm::translate(Mat4{1.0f}, Vec3{2.5f, 1.0f, 4.0f}), {1.5f, 1.0f, 2.0f}, false));
    batches[batchOf(Primitive::Capsule, MeshDetail::Coarse)].push_back(
        partAt(glm::translate(Mat4{1.0f}, Vec3{0.5f, 0.2f, 2.0f}), {0.4f, 3.0f, 0.4f}, false));
    const PartTriangles triangles;
    std::vector<PartVertex> all;
    triangles.write(batches, all);

    struct EyeCase {
        Vec3 position;
        Vec3 degrees;  // the camera's turn (pitch, heading, roll)
        const char* name;
    };
    const EyeCase eyes[] = {
        {{0.0f, 1.5f, -4.0f}, {5.0f, 0.0f, 0.0f}, "ahead"},
        {{1.0f, 9.0f, 4.0f}, {85.0f, 10.0f, 0.0f}, "above"},
        {{-6.0f, 0.5f, 9.0f}, {0.0f, 130.0f, 20.0f}, "fromTheSideRolled"},
        {{0.6f, 0.3f, 2.9f}, {10.0f, 180.0f, 0.0f}, "closeEnoughThatPartsPassBehind"},
    };
    // One vector for every eye, as the frame builder keeps it from frame to frame: it starts full
    // of the last frame's triangles, and each write leaves only its own.
    std::vector<PartVertex> kept = all;
    for (const EyeCase& e : eyes) {
        Engine engine;
        Camera& camera = engine.resetScene(1, "eyes").createObject({.name = "Eye"}).add<Camera>();
        camera.object().setLocalPosition(e.position);
        camera.object().setLocalRotation(fromEuler(e.degrees));
        const ViewSetup view = viewOf(camera, 16.0f / 9.0f);
        triangles.write(batches, kept, view.eye);
        ASSERT_EQ(kept.size() % 3, 0u) << e.name;
        std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> keptCorners;
        auto key = [](const PartVertex* t) {
            return std::pair{std::array{t[0].position.x, t[0].position.y, t[0].position.z},
                             std::array{t[1].position.x, t[1].position.y, t[1].position.z}};
        };
        for (std::size_t t = 0; t < kept.size(); t += 3) ++keptCorners[key(&kept[t])];

        std::size_t front = 0, back = 0, edgeOn = 0;
        for (std::size_t t = 0; t < all.size(); t += 3) {
            // The screen's own test: clockwise in the window is the front (the view mirrors the
            // world), read from the homogeneous corners so triangles passing behind the eye count too.
            glm::mat3 corners;
            for (int k = 0; k < 3; ++k) {
                const Vec4 clip =
                    view.viewProjection * Vec4(all[t + static_cast<std::size_t>(k)].position, 1.0f);
                corners[k] = Vec3{clip.x, clip.y, clip.w};
            }
            const float winding = glm::determinant(corners);
            const float scale = glm::length(corners[0]) * glm::length(corners[1]) * glm::length(corners[2]);
            if (std::abs(winding) < 1e-2f * scale) {  // edge-on: either answer is right
                ++edgeOn;
                continue;
            }
            const bool drawn = winding < 0.0f;
            (drawn ? front : back)++;
            EXPECT_EQ(keptCorners.count(key(&all[t])), drawn ? 1u : 0u)
                << e.name << ": triangle " << t / 3 << (drawn ? " faces the eye" : " is turned away");
        }
        EXPECT_GT(front, 0u) << e.name;
        EXPECT_GT(back, 0u) << e.name;
        EXPECT_GE(kept.size() / 3, front) << e.name;
        EXPECT_LE(kept.size() / 3, front + edgeOn) << e.name;
    }
}

TEST(PartTriangles, EveryCornerIsTheVectorFormulasToTheBit) {
    // The writer spells its arithmetic out in floats; the picture stays the same only if each
    // corner is what the plain vector formulas give, bit for bit, for every shape, both levels of
    // detail, flat and smooth, uneven and mirrored sizes, with and without an eye to cull for.
    const PartTriangles triangles;
    std::array<std::vector<PartInstance>, kPartBatches> batches;
    std::uint32_t seed = 12345u;
    auto random = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (std::size_t batch = 0; batch < kPartBatches; ++batch)
        for (int i = 0; i < 6; ++i) {
            const Vec3 axis = glm::normalize(Vec3{random(-1, 1), random(0.1f, 1), random(-1, 1)});
            Mat4 frame =
                glm::rotate(glm::translate(Mat4{1.0f}, Vec3{random(-20, 20), random(-2, 5), random(-20, 20)}),
                            random(-3, 3), axis);
            if (i == 5) frame = glm::scale(frame, Vec3{-1.0f, 1.0f, 1.0f});
            batches[batch].push_back(
                partAt(frame, {random(0.1f, 3), random(0.1f, 4), random(0.1f, 3)}, i % 2 == 0,
                       {random(0, 1), random(0, 1), random(0, 1), static_cast<float>(i)}));
        }

    auto expected = [&](std::optional<Vec3> eye) {
        std::vector<PartVertex> out;
        for (std::size_t batch = 0; batch < kPartBatches; ++batch) {
            const MeshData mesh = buildPrimitiveMesh(static_cast<Primitive>(batch % kPrimitiveCount),
                                                     static_cast<MeshDetail>(batch / kPrimitiveCount));
            const bool capsule = static_cast<Primitive>(batch % kPrimitiveCount) == Primitive::Capsule;
            for (const PartInstance& part : batches[batch]) {
                Vec3 scale = Vec3(part.sizeFlat);
                float offset = 0.0f;
                if (capsule) {
                    const CapsuleShape c = capsuleShape(scale);
                    scale = c.scale;
                    offset = c.offset;
                }
                for (std::size_t t = 0; t + 2 < mesh.vertices.size(); t += 3) {
                    std::array<Vec3, 3> world;
                    for (std::size_t k = 0; k < 3; ++k) {
                        const MeshVertex& v = mesh.vertices[t + k];
                        const Vec4 at{v.position * scale + Vec3{0.0f, offset * v.capSign, 0.0f}, 1.0f};
                        world[k] = {glm::dot(part.row0, at), glm::dot(part.row1, at),
                                    glm::dot(part.row2, at)};
                    }
                    if (eye) {
                        const Vec3 wound = glm::cross(world[1] - world[0], world[2] - world[0]),
                                   toEye = *eye - world[0];
                        if (glm::dot(wound, toEye) < -1e-3f * glm::length(wound) * glm::length(toEye))
                            continue;
                    }
                    for (std::size_t k = 0; k < 3; ++k) {
                        const MeshVertex& v = mesh.vertices[t + k];
                        const Vec3 local =
                            (part.sizeFlat.w > 0.5f ? v.faceNormal : v.smoothNormal) * (1.0f / scale);
                        Vec3 n{glm::dot(Vec3(part.normal0), local), glm::dot(Vec3(part.normal1), local),
                               glm::dot(Vec3(part.normal2), local)};
                        n = glm::length(n) > 0.0f ? n / glm::length(n) : Vec3{0.0f, 1.0f, 0.0f};
                        auto byte = [](float value) {
                            const float scaled = std::clamp(value, -1.0f, 1.0f) * 127.0f;
                            return static_cast<std::int8_t>(scaled + (scaled < 0.0f ? -0.5f : 0.5f));
                        };
                        out.push_back({.position = world[k], .normal = {byte(n.x), byte(n.y), byte(n.z), 0}});
                    }
                }
            }
        }
        return out;
    };

    for (const std::optional<Vec3>& eye :
         {std::optional<Vec3>{}, std::optional<Vec3>{Vec3{3.0f, 4.0f, -30.0f}}}) {
        const std::vector<PartVertex> want = expected(eye);
        std::vector<PartVertex> got;
        triangles.write(batches, got, eye);
        ASSERT_EQ(got.size(), want.size()) << (eye ? "with an eye" : "without an eye");
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(std::memcmp(&got[i].position, &want[i].position, sizeof(Vec3)), 0) << "corner " << i;
            ASSERT_EQ(got[i].normal, want[i].normal) << "corner " << i;
        }
    }
}
