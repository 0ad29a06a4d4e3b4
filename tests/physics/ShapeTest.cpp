// The exact overlap test of every pair of shapes, at touching distance and just past it, and the
// world shape a collider takes from its object's pose and scale.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Shape.h"

using namespace prowl;

namespace {

// Runs overlaps over a table of sphere, box and capsule pairs, then checks what a Collider makes
// of its object. The builders below turn a few numbers into a WorldShape, the table pairs two of
// them with the expected answer, and one parameterised test judges each row. The collider tests
// build a real scene, change the object or the collider, and compare worldShape with worldBounds
// or with figures worked out by hand. The last test needs no scene and looks at refused values.
const Quat kIdentity{1, 0, 0, 0};
// The quarter turn about z carries local y onto -x rather than +x, which makes no difference to a
// capsule, as its two ends are alike.
const Quat kLyingAlongX = angleAxis(90.0f, {0, 0, 1});  // a capsule's axis (local y) along x

struct OverlapCase {
    const char* name;
    WorldShape a;
    WorldShape b;
    bool expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OverlapCase. Without it a failing row would be printed as the raw bytes of the struct instead of
// its name.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

// The class name ties the parts together: TEST_P and INSTANTIATE_TEST_SUITE_P both have to use it,
// and the base class supplies GetParam.
class Overlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(Overlap, MatchesTheGeometry) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(overlaps(c.a, c.b), c.expected);
    // The table gives each pair in one order, so the swapped call is what covers the other order
    // of mixed kinds, such as box against sphere.
    EXPECT_EQ(overlaps(c.b, c.a), c.expected) << "the test is symmetric";
    // The reverse does not hold, so rows that are apart are left out. The sphere off the box
    // corner starts at x 0.9, inside the box's bounds, yet its centre is 0.42 from the corner and
    // its radius is 0.4.
    if (c.expected) {
        EXPECT_TRUE(c.a.bounds().overlaps(c.b.bounds())) << "bounds must hold the shapes";
    }
}

WorldShape sphere(Vec3 c, float r) {
    return WorldShape::sphere(c, r);
}
// The size is half an edge: two cubes of half 0.5 touch when their centres are 1 apart.
WorldShape cube(Vec3 c, float half, Quat q = kIdentity) {
    return WorldShape::box(c, q, Vec3(half));
}
// halfSegment leaves out the round caps, so the capsule reaches r + halfSegment from its centre.
// With 0.5 and 0.5 that is 1, and two of them touch end to end at a distance of 2.
WorldShape upright(Vec3 c, float r, float halfSegment) {
    return WorldShape::capsule(c, kIdentity, r, halfSegment);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Overlap,
    ::testing::Values(
        OverlapCase{"spheres touching", sphere({0, 0, 0}, 1), sphere({1.5f, 0, 0}, 0.5f), true},
        OverlapCase{"spheres apart", sphere({0, 0, 0}, 1), sphere({1.51f, 0, 0}, 0.5f), false},
        OverlapCase{"sphere on a box face", sphere({1.5f, 0, 0}, 0.5f), cube({0, 0, 0}, 1), true},
        OverlapCase{"sphere off a box face", sphere({1.51f, 0, 0}, 0.5f), cube({0, 0, 0}, 1), false},
        OverlapCase{"sphere off a box corner", sphere({1.3f, 1.3f, 0}, 0.4f), cube({0, 0, 0}, 1), false},
        OverlapCase{"sphere at a turned box's corner", sphere({1.9f, 0, 0}, 0.5f),
                    cube({0, 0, 0}, 1, angleAxis(45, kWorldUp)), true},
        OverlapCase{"boxes face to face", cube({0, 0, 0}, 0.5f), cube({1, 0, 0}, 0.5f), true},
        OverlapCase{"boxes apart", cube({0, 0, 0}, 0.5f), cube({1.01f, 0, 0}, 0.5f), false},
        OverlapCase{"turned box reaches", cube({0, 0, 0}, 0.5f),
                    cube({1.2f, 0, 0}, 0.5f, angleAxis(45, kWorldUp)), true},
        OverlapCase{"turned box short", cube({0, 0, 0}, 0.5f),
                    cube({1.25f, 0, 0}, 0.5f, angleAxis(45, kWorldUp)), false},
        // Crossed edges: only the axis across both edges separates these two.
        OverlapCase{"crossed edges apart", cube({0, 0, 0}, 0.5f, angleAxis(45, {0, 0, 1})),
                    cube({0, 1.5f, 0}, 0.5f, angleAxis(45, {1, 0, 0})), false},
        OverlapCase{"crossed edges overlapping", cube({0, 0, 0}, 0.5f, angleAxis(45, {0, 0, 1})),
                    cube({0, 1.4f, 0}, 0.5f, angleAxis(45, {1, 0, 0})), true},
        OverlapCase{"capsules side by side", upright({0, 0, 0}, 0.5f, 0.5f),
                    upright({1, 0.3f, 0}, 0.5f, 0.5f), true},
        OverlapCase{"capsules end to end", upright({0, 0, 0}, 0.5f, 0.5f), upright({0, 2, 0}, 0.5f, 0.5f),
                    true},
        OverlapCase{"capsules end to end apart", upright({0, 0, 0}, 0.5f, 0.5f),
                    upright({0, 2.01f, 0}, 0.5f, 0.5f), false},
        OverlapCase{"capsules crossing", upright({0, 0, 0}, 0.5f, 1),
                    WorldShape::capsule({0, 0, 0.99f}, kLyingAlongX, 0.5f, 1), true},
        OverlapCase{"capsules crossing apart", upright({0, 0, 0}, 0.5f, 1),
                    WorldShape::capsule({0, 0, 1.01f}, kLyingAlongX, 0.5f, 1), false},
        OverlapCase{"sphere by a capsule's middle", sphere({1, 0.4f, 0}, 0.5f), upright({0, 0, 0}, 0.5f, 1),
                    true},
        OverlapCase{"sphere off a capsule's middle", sphere({1.01f, 0.4f, 0}, 0.5f),
                    upright({0, 0, 0}, 0.5f, 1), false},
        OverlapCase{"capsule lying on a box",
                    WorldShape::capsule({0.3f, 0.75f, 0}, kLyingAlongX, 0.25f, 0.75f),
                    WorldShape::box({0, 0, 0}, kIdentity, {1, 0.5f, 1}), true},
        OverlapCase{"capsule above a box", WorldShape::capsule({0.3f, 0.76f, 0}, kLyingAlongX, 0.25f, 0.75f),
                    WorldShape::box({0, 0, 0}, kIdentity, {1, 0.5f, 1}), false},
        OverlapCase{"capsule end at a box side",
                    WorldShape::capsule({2, 0.2f, 0}, kLyingAlongX, 0.25f, 0.75f),
                    WorldShape::box({0, 0, 0}, kIdentity, {1, 0.5f, 1}), true},
        OverlapCase{"capsule end off a box side",
                    WorldShape::capsule({2.01f, 0.2f, 0}, kLyingAlongX, 0.25f, 0.75f),
                    WorldShape::box({0, 0, 0}, kIdentity, {1, 0.5f, 1}), false},
        OverlapCase{"capsule through a box", WorldShape::capsule({0, 0, 0}, kLyingAlongX, 0.1f, 5),
                    cube({0, 0, 0}, 0.5f), true}));

TEST(ColliderShape, FollowsTheObjectsPoseAndScale) {
    Engine engine;
    Scene& scene = engine.resetScene(1);
    SceneObject& o =
        scene.createObject({.position = {10, 0, 0}, .rotation = angleAxis(90, kWorldUp), .scale = Vec3(2)});
    auto& c = o.add<Collider>(ColliderDef{.shape = ShapeKind::Sphere, .center = {0, 0, 1}, .radius = 0.5f});

    // The offset (0, 0, 1) is scaled to (0, 0, 2), turned a quarter about the up axis to (2, 0, 0)
    // and added to the object's x of 10, which gives 12. The radius doubles from 0.5 to 1.
    WorldShape s = c.worldShape();
    EXPECT_NEAR(s.centre.x, 12.0f, 1e-5f) << "the centre offset turns and scales with the object";
    EXPECT_NEAR(s.centre.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.radius, 1.0f);

    // The height counts the caps: half of 0.6 less the radius of 0.5 would be a segment of -0.2,
    // so it has to be held at zero.
    c.setDef({.shape = ShapeKind::Capsule, .radius = 0.5f, .height = 0.6f});
    EXPECT_FLOAT_EQ(c.worldShape().halfSegment, 0.0f) << "a capsule shorter than its width is a sphere";
}

// A collider keeps what its object's rotation and scale give its bounds while they stay: after
// every change, of the object, a parent or the collider's own values, worldBounds must be to the
// bit the bounds of worldShape, for every kind of shape.
TEST(ColliderShape, KeptBoundsFollowEveryChangeOfTheObjectAndTheCollider) {
    Engine engine;
    Scene& scene = engine.resetScene(1);
    SceneObject& group = scene.createObject({.name = "Herd"});
    SceneObject& o = scene.createObject({.position = {3, 0.5f, -2}, .parent = &group});
    // Three different edges and a centre off the object make turns and uneven scales show in the
    // bounds, which a centred cube could hide.
    auto& c = o.add<Collider>(
        ColliderDef{.shape = ShapeKind::Box, .center = {0, 0.8f, 0.3f}, .size = {1, 1.2f, 1.6f}});
    using Bits = std::array<std::uint32_t, 6>;
    // Comparing the bits is stricter than comparing floats, which would take 0 and -0 as equal.
    // The cast needs both arrays to have the same size, six values of 32 bits.
    const auto bits = [](const Bounds& b) {
        return std::bit_cast<Bits>(std::array{b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z});
    };
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    // The steps build on each other and their order matters: the height and radius are changed
    // once the shape is a capsule, where they count.
    const std::vector<Step> steps = {
        {"nothing yet", [] {}},
        {"the object moves",
         [&] {
             o.setPosition({7, 1, 9});
         }},
        {"it turns", [&] { o.setRotation(angleAxis(35.0f, kWorldUp)); }},
        {"it turns again about another axis",
         [&] {
             o.setLocalRotation(angleAxis(-20.0f, {1, 0, 0}));
         }},
        {"it grows",
         [&] {
             o.setLocalScale({2, 1, 0.5f});
         }},
        {"its group turns", [&] { group.setLocalRotation(angleAxis(90.0f, kWorldUp)); }},
        {"its group grows", [&] { group.setLocalScale(Vec3{1.5f}); }},
        {"the box grows",
         [&] {
             c.setSize({2, 2, 2});
         }},
        {"its centre moves",
         [&] {
             c.setCenter({0, 0, -1});
         }},
        {"it becomes a capsule", [&] { c.setShapeName("capsule"); }},
        {"a taller one", [&] { c.setHeight(5.0f); }},
        {"a wider one", [&] { c.setRadius(0.9f); }},
        {"it turns as a capsule",
         [&] {
             o.setRotation(angleAxis(60.0f, {0, 0, 1}));
         }},
        {"a sphere",
         [&] {
             // A ball looks the same however it is turned, but this one sits a unit off its
             // object, so rotation and scale still decide where its bounds lie.
             c.setDef({.shape = ShapeKind::Sphere, .center = {1, 0, 0}, .radius = 0.25f});
         }},
        {"it moves as a sphere",
         [&] {
             o.setPosition({-4, 0, 0});
         }},
    };
    for (const Step& step : steps) {
        step.apply();
        // Asking after each step also leaves kept values behind for the next step to outdate. The
        // second call below must give the same answer with nothing changed in between.
        EXPECT_EQ(bits(c.worldBounds()), bits(c.worldShape().bounds())) << step.change;
        EXPECT_EQ(bits(c.worldBounds()), bits(c.worldShape().bounds())) << step.change << ", asked again";
    }
}

TEST(ColliderShape, RejectsSizesThatAreNotLengths) {
    Collider c;
    EXPECT_THROW(c.setRadius(-1), std::invalid_argument);
    EXPECT_THROW(c.setSize({1, -1, 1}), std::invalid_argument);
    // NaN compares false with everything, so a plain test for a value below zero would let it
    // through.
    EXPECT_THROW(c.setHeight(std::nanf("")), std::invalid_argument);
    // A centre may be negative, as it is a place and not a length, but it has to be finite.
    EXPECT_THROW(c.setCenter({0, INFINITY, 0}), std::invalid_argument);
    // EXPECT_THROW would not show the message, and the message has to name the field that was
    // wrong.
    try {
        c.setShapeName("cylinder");
        FAIL() << "an unknown shape is refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Collider.shape"), std::string::npos) << e.what();
    }
    // The sphere and the radius of 0.5 are what a new collider starts with, so the refused setters
    // must throw before they store anything.
    EXPECT_EQ(c.def().shape, ShapeKind::Sphere) << "a refused value changes nothing";
    EXPECT_FLOAT_EQ(c.def().radius, 0.5f);
}

}  // namespace
