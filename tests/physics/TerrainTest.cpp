// The terrain's surface (the grid the renderer draws, its triangles, flat areas, seeds, bounds),
// its content checks, and the ground step that keeps grounded objects on it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "app/World.h"
#include "platform/engine/PortableMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Grounded.h"
#include "platform/physics/Terrain.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/TempFolder.h"

using namespace prowl;

namespace {

// Checks Terrain by asking it for heights, normals, water and reaches at many points and holding
// the answers against its definition or against each other. Most tests take a fixture that puts
// one terrain away from the origin, shaped either by the rolling ground built here or by a flat
// square with chosen landforms. Where Terrain gives a quick or cautious answer, as with walkable,
// the reaches and the ceiling, a dense sweep compares it with the plain rule. The tests of
// grounded objects move them and run a frame before looking, since the frame is what puts them on
// the ground. The last test loads the same components from scene files.
TerrainDef hills(int seed = 7) {
    return {
        .size = 80, .resolution = 16, .baseHeight = 1, .hillsAmplitude = 6, .hillsScale = 20, .seed = seed};
}

// The ground's object stands off the origin so that mixing up local and world coordinates shows.
// With a size of 80 the square covers x 60 to 140 and z 10 to 90, and a base height of 1 lies at
// world y -2 + 1 = -1. The store is declared before the world that is built on it, as members are
// made in that order.
struct TerrainFixture : ::testing::Test {
    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(1);
    SceneObject& ground = scene.createObject({.name = "Ground", .position = {100, -2, 50}});

    // Adds a new component to the ground's object, so a test calls it once and changes the terrain
    // through setDef afterwards.
    Terrain& terrain(TerrainDef def) { return ground.add<Terrain>(std::move(def)); }
};

TEST_F(TerrainFixture, TheSurfaceIsTheDrawnGridOfFlatTriangles) {
    const Terrain& t = terrain(hills());
    for (int j = 0; j <= 16; j += 3)
        for (int i = 0; i <= 16; i += 5) {
            // The vertex is in world coordinates, so it can be handed straight to heightAt.
            const Vec3 v = t.vertex(i, j);
            EXPECT_NEAR(t.heightAt(v.x, v.z), v.y, 1e-4f) << "at vertex " << i << "," << j;
        }
    // Inside a cell, the point lies on the plane of its triangle: low corner, the +x corner and the
    // far corner when it is nearer the +x side, and the normal stands square to that triangle.
    const Vec3 a = t.vertex(3, 4), b = t.vertex(4, 4), c = t.vertex(4, 5);
    // This weighs the corners a, b and c by 0.4, 0.3 and 0.3, so the point is inside their
    // triangle. It lies 0.6 of the cell along x and 0.3 along z, on the +x side of the diagonal.
    const Vec3 p = a + 0.6f * (b - a) + 0.3f * (c - b);
    EXPECT_NEAR(t.heightAt(p.x, p.z), p.y, 1e-4f);
    // Being square to two edges fixes the normal's line but not its direction, which is why its y
    // is checked as well.
    const Vec3 n = t.normalAt(p.x, p.z);
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(n, b - a), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(n, c - b), 0.0f, 1e-4f);
    EXPECT_GT(n.y, 0.0f);
}

TEST_F(TerrainFixture, HillsFollowTheirSeedAndStayWithinTheirAmplitude) {
    const Terrain& seven = terrain(hills(7));
    // The terrains share one position, so the same world point can be asked of each of them.
    SceneObject& other = scene.createObject({.position = {100, -2, 50}});
    const Terrain& eight = other.add<Terrain>(hills(8));
    const Terrain& sevenAgain = scene.createObject({.position = {100, -2, 50}}).add<Terrain>(hills(7));
    float lowest = 1e9f, highest = -1e9f, differences = 0.0f;
    // Steps of 3.7 and 4.1 do not keep to the 5-unit cells, so the samples fall in all sorts of
    // places within them.
    for (float x = 61; x < 140; x += 3.7f)
        for (float z = 11; z < 90; z += 4.1f) {
            const float h = seven.heightAt(x, z);
            EXPECT_EQ(h, sevenAgain.heightAt(x, z));
            differences += std::abs(h - eight.heightAt(x, z));
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
        }
    EXPECT_GT(differences, 10.0f) << "another seed gives other hills";
    // Hills rise from the base height and do not dip under it: the range runs from -2 + 1 = -1 up
    // to -1 + 6 = 5, with a little room for rounding.
    EXPECT_GE(lowest, -2 + 1 - 1e-4f);
    EXPECT_LE(highest, -2 + 1 + 6 + 1e-4f);
    EXPECT_GT(highest - lowest, 2.0f) << "there are hills";
}

TEST_F(TerrainFixture, FlatAreasAreFlatAtTheBaseHeight) {
    TerrainDef def = hills();
    // In world coordinates this centre is (110, 45), the ground's position plus the local offset.
    def.flatAreas = {{10, -5, 12}};  // local x, z, radius
    const Terrain& t = terrain(def);
    for (float r = 0; r <= 11.5f; r += 2.3f)
        for (float angle = 0; angle < 360; angle += 45) {
            const float x = 110 + r * std::cos(glm::radians(angle)),
                        z = 45 + r * std::sin(glm::radians(angle));
            // Within one grid cell of the rim the triangles may lean toward the hills.
            if (r + 80.0f / 16 * 1.42f > 12) continue;
            // The rings at 0, 2.3 and 4.6 get this far. A cell is 5 wide and about 7.1 across its
            // diagonal, so 4.6 + 7.1 still fits in the radius of 12 and the next ring, at 6.9,
            // does not.
            EXPECT_NEAR(t.heightAt(x, z), -2 + 1, 1e-4f) << "at " << x << "," << z;
            EXPECT_NEAR(t.normalAt(x, z).y, 1.0f, 1e-5f);
        }
}

TEST_F(TerrainFixture, OutsideTheSquareTheEdgeHoldsAndClampingStaysInside) {
    const Terrain& t = terrain(hills());
    EXPECT_FLOAT_EQ(t.heightAt(500, 55), t.heightAt(140, 55));
    // The rim itself belongs to the square: this point is exactly one of its corners.
    EXPECT_TRUE(t.contains(140, 10));
    EXPECT_FALSE(t.contains(140.1f, 10));
    // The margin moves both limits inward: x stops at 140 - 1.5 = 138.5 and z at 10 + 1.5 = 11.5.
    // The height is passed through untouched.
    const Vec3 inside = t.clampInside({300, 7, -300}, 1.5f);
    EXPECT_FLOAT_EQ(inside.x, 138.5f);
    EXPECT_FLOAT_EQ(inside.z, 11.5f);
    EXPECT_FLOAT_EQ(inside.y, 7);
    // With a margin of 1000 the lower limit would lie above the upper one, so the clamp needs an
    // answer of its own for this case.
    EXPECT_EQ(t.clampInside({100, 0, 50}, 1000), Vec3(100, 0, 50))
        << "a margin wider than the square keeps the centre";
}

TEST_F(TerrainFixture, ParametersOutOfRangeAreRefusedAndChangeNothing) {
    Terrain& t = terrain(hills());
    const float before = t.heightAt(110, 60);
    // Each definition spoils one field and leaves the others at their defaults, so the message can
    // be expected to name that field.
    struct Bad {
        const char* field;
        TerrainDef def;
    };
    const Bad cases[] = {
        {"Terrain.size", {.size = 0}},
        {"Terrain.size", {.size = -5}},
        {"Terrain.resolution", {.resolution = 0}},
        {"Terrain.resolution", {.resolution = Terrain::kMaxResolution + 1}},
        {"Terrain.hillsScale", {.hillsScale = 0}},
        {"Terrain.hillsAmplitude", {.hillsAmplitude = std::nanf("")}},
        {"Terrain.flatAreas radius", {.flatAreas = {{0, 0, -1}}}},
        {"Terrain.landforms slope", {.landforms = {{.slope = 0}}}},
        {"Terrain.landforms radius", {.landforms = {{.radius = -1}}}},
        {"Terrain.landforms height", {.landforms = {{.height = INFINITY}}}},
        {"Terrain.waterLevel", {.waterLevel = std::nanf("")}},
        {"Terrain.shoreRise", {.shoreRise = 0}},
    };
    for (const Bad& bad : cases) {
        try {
            t.setDef(bad.def);
            ADD_FAILURE() << bad.field << " should be refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(bad.field), std::string::npos) << e.what();
        }
        // Compared exactly and after every case: a definition has to be checked in full before any
        // of it is taken over.
        EXPECT_EQ(t.heightAt(110, 60), before);
    }
}

TEST_F(TerrainFixture, GroundedObjectsStandOnItAndStayInside) {
    terrain(hills());
    const Terrain& t = *ground.get<Terrain>();
    SceneObject& walker = scene.createObject({.position = {120, 40, 60}});
    walker.add<Grounded>().offset = 0.5f;
    SceneObject& stray = scene.createObject({.position = {300, 0, 50}});
    // From x 300 it is brought back to the edge at 140 less its own margin of 2, which is 138, and
    // its height is then taken there.
    stray.add<Grounded>().edgeMargin = 2;
    SceneObject& bird = scene.createObject({.position = {110, 30, 50}});
    SceneObject& resting = scene.createObject({.position = {115, 30, 50}});
    // A component that is switched off must be passed over by the ground step, so this object
    // should hang where it was put.
    resting.add<Grounded>().setEnabled(false);

    world.engine().runFrame();
    EXPECT_NEAR(walker.position().y, t.heightAt(120, 60) + 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(stray.position().x, 138);
    EXPECT_NEAR(stray.position().y, t.heightAt(138, 50), 1e-4f);
    EXPECT_FLOAT_EQ(bird.position().y, 30) << "only grounded objects are moved";
    EXPECT_FLOAT_EQ(resting.position().y, 30);

    walker.setPosition({90, 0, 40});
    world.engine().runFrame();
    EXPECT_NEAR(walker.position().y, t.heightAt(90, 40) + 0.5f, 1e-4f) << "it follows the ground as it moves";
}

// A flat square of 80 x 80 one-unit cells at the fixture's (100, -2, 50), ground at y -1, so the
// heights at whole local coordinates are exact grid heights.
TerrainDef flat(std::vector<Landform> landforms, std::optional<float> waterLevel = std::nullopt) {
    return {.size = 80,
            .resolution = 80,
            .baseHeight = 1,
            .landforms = std::move(landforms),
            .waterLevel = waterLevel};
}

TEST_F(TerrainFixture, LandformsRaiseAndSinkTheGroundAlongTheirSegment) {
    // Two ridges that cross, a small hollow on the first of them and a hollow in the open. A
    // landform whose two ends are the same point is round.
    const Terrain& t =
        terrain(flat({{.from = {-20, 0}, .to = {20, 0}, .radius = 3, .slope = 6, .height = 5},
                      {.from = {10, -15}, .to = {10, 15}, .radius = 3, .slope = 6, .height = 5},
                      {.from = {-10, 0}, .to = {-10, 0}, .radius = 1, .slope = 1, .height = -2},
                      {.from = {0, 20}, .to = {0, 20}, .radius = 2, .slope = 4, .height = -3}}));
    struct Spot {
        float x, z;  // terrain-local
        float rise;  // above the ground around
        const char* where;
    };
    // The rise depends on the distance to the segment: full height up to the radius, then falling
    // to nothing over the slope. For the first ridge that is 5 up to 3 units away, 2.5 at 3 + 3 =
    // 6 and 0 at 3 + 6 = 9. Ridges do not add up where they meet, but a hollow is taken off what
    // is there: 5 - 2 = 3.
    const Spot spots[] = {
        {0, 0, 5, "on the ridge's line"},
        {-20, 3, 5, "at the edge of its top, at one end"},
        {10, -3, 5, "at the edge of its top"},
        {0, 6, 2.5f, "half way down its slope"},
        {0, 9, 0, "at the foot of its slope"},
        {29, 0, 0, "beyond its end, a radius and slope on"},
        {0, 20, -3, "at the hollow's middle"},
        {2, 20, -3, "at the rim of its floor"},
        {0, 26, 0, "beyond the hollow's slope"},
        {-30, -30, 0, "far from all"},
        {10, 0, 5, "where two ridges cross: the higher, not both"},
        {-10, 0, 3, "a hollow in a ridge"},
    };
    for (const Spot& s : spots) EXPECT_NEAR(t.heightAt(100 + s.x, 50 + s.z), -1 + s.rise, 1e-4f) << s.where;
    EXPECT_GT(t.heightAt(100, 50 + 4), t.heightAt(100, 50 + 5)) << "the slope falls steadily";
}

TEST_F(TerrainFixture, NothingWalksThroughDeepWaterOrUpACliff) {
    // A round lake bed 3 deep, and a wall that climbs 8 units within 2. The ground around is at
    // -1, so the bed lies at -4; the water stands at -2.5, which makes it 1.5 deep in the middle.
    const Terrain& t =
        terrain(flat({{.from = {0, 0}, .to = {0, 0}, .radius = 4, .slope = 8, .height = -3},
                      {.from = {-30, -30}, .to = {-30, 30}, .radius = 2, .slope = 2, .height = 8}},
                     -0.5f));
    // This has to stop the test when there is no water, because the next line reads the optional.
    ASSERT_TRUE(t.waterHeight());
    EXPECT_FLOAT_EQ(*t.waterHeight(), -2 - 0.5f) << "measured from the terrain's object, as its heights are";
    EXPECT_NEAR(t.waterDepthAt(100, 50), 1.5f, 1e-4f) << "the lake's middle";
    EXPECT_FALSE(t.walkable(100, 50));
    // The ground here is 1.5 above the water level, and the depth is given as zero rather than as
    // a negative number.
    EXPECT_EQ(t.waterDepthAt(100 + 20, 50), 0.0f) << "dry ground";
    EXPECT_TRUE(t.walkable(100 + 20, 50));
    // Toward the shore the water gets shallow enough to wade before the bank rises out of it.
    bool waded = false;
    for (float x = 0; x < 12; x += 0.25f) {
        const float depth = t.waterDepthAt(100 + x, 50);
        // One shallow point that can be walked is enough, since walkable also refuses steep
        // ground. Deep points are stricter: each of them must be refused.
        if (depth > 0 && depth <= Terrain::kWadingDepth) waded = waded || t.walkable(100 + x, 50);
        if (depth > Terrain::kWadingDepth) {
            EXPECT_FALSE(t.walkable(100 + x, 50)) << "at " << x;
        }
    }
    EXPECT_TRUE(waded) << "the shallows can be waded";
    // Three units from the wall's line is half way down its slope, which runs from 2 to 4 units
    // out.
    EXPECT_FALSE(t.walkable(100 - 27, 50 + 0.5f)) << "the face of the cliff";
    EXPECT_TRUE(t.walkable(100 - 30, 50 + 0.5f)) << "its flat top";

    const Terrain& dry = scene.createObject({.position = {100, -2, 50}}).add<Terrain>(flat({}));
    EXPECT_FALSE(dry.waterHeight());
    EXPECT_EQ(dry.waterDepthAt(100, 50), 0.0f);
}

// walkable looks at what it keeps of each cell first; at every point it must still answer as its
// rule says (no deeper water than a wade, no steeper ground than a walk), on shores whose cells
// are partly under water and on cliffs, and again once the water or the ground has changed.
TEST_F(TerrainFixture, WalkableKeepsToItsRuleEverywhere) {
    Terrain& t = terrain(hills(3));
    // The y of a unit normal is the cosine of the slope's angle, so ground steeper than the limit
    // has a y below this value.
    const float leastUpright = portable::cos(glm::radians(Terrain::kSteepestWalk));
    // Compares walkable with the rule worked out from depth and normal, and returns how many
    // points were wet and steep, so that the caller can tell that both refusals really came up.
    const auto check = [&](const char* terrainIs) {
        int wet = 0, steep = 0, mismatches = 0;
        // The sweep runs one unit past the square's rim at 40 on each side, so points outside it
        // are compared too.
        for (float z = -41; z <= 41; z += 0.37f)
            for (float x = -41; x <= 41; x += 0.37f) {
                const bool deep = t.waterDepthAt(100 + x, 50 + z) > Terrain::kWadingDepth;
                const bool tooSteep = t.normalAt(100 + x, 50 + z).y < leastUpright;
                wet += deep;
                steep += tooSteep;
                // The count goes up for each mismatch, but just the first three are printed, so a
                // broken rule does not flood the log.
                if (t.walkable(100 + x, 50 + z) != (!deep && !tooSteep) && ++mismatches <= 3)
                    ADD_FAILURE() << terrainIs << ": at " << x << ", " << z;
            }
        EXPECT_EQ(mismatches, 0) << terrainIs;
        return std::pair{wet, steep};
    };
    TerrainDef def = hills(3);
    def.landforms = {{.from = {-30, -30}, .to = {-30, 30}, .radius = 2, .slope = 1.5f, .height = 9}};
    def.waterLevel = 3.0f;  // half way up the hills: shores all over
    t.setDef(def);
    const auto [wet, steep] = check("hills with a lake and a cliff");
    EXPECT_GT(wet, 1000) << "the lake covers ground";
    EXPECT_GT(steep, 100) << "the cliff and hills are steep in places";
    // The check before has already made walkable look at these cells, so anything kept for the old
    // water level would now give wrong answers.
    t.setWaterLevel(1.2f);
    check("the water lower");
    // The definition still holds the water level of 3, so setDef also undoes the 1.2 set above.
    // The hills now end at 1 + 1 = 2, under the water, and the landform is what rises out of it.
    def.hillsAmplitude = 1;
    t.setDef(def);
    check("gentler hills");
}

// The prey ask walkableReach and insideReach once and trust them for many steps, so neither may
// ever say more than there is: every point within a reach answers as the reach promises, on
// hills with a lake and a cliff, near the edge and off the square. On open ground they say a
// good deal, and a new water level moves the revision.
TEST_F(TerrainFixture, EveryPointWithinAReachIsAsItPromises) {
    Terrain& t = terrain(hills(3));
    TerrainDef def = hills(3);
    def.landforms = {{.from = {-30, -30}, .to = {-30, 30}, .radius = 2, .slope = 1.5f, .height = 9}};
    def.waterLevel = 3.0f;
    t.setDef(def);
    constexpr float kMost = 10.0f, kEdge = 2.0f;
    int reached = 0, mismatches = 0;
    for (float z = -43; z <= 43; z += 1.3f)
        for (float x = -43; x <= 43; x += 1.3f) {
            const float wx = 100 + x, wz = 50 + z;
            const float walk = t.walkableReach(wx, wz, kMost);
            const float inside = t.insideReach(wx, wz, kEdge);
            // Callers pass the most they can use, and the answer must stay between zero and that.
            ASSERT_GE(walk, 0.0f);
            ASSERT_LE(walk, kMost);
            reached += walk > 0.0f;
            // Points on rings out to each reach, the edge of it included.
            for (const float part : {0.3f, 0.7f, 1.0f})
                for (int k = 0; k < 24; ++k) {
                    // The 7 degrees turn the 24 directions off the grid's axes and diagonals,
                    // where errors could go unseen.
                    const float a = glm::radians(15.0f * static_cast<float>(k) + 7.0f);
                    const Vec2 off{portable::cos(a), portable::sin(a)};
                    const Vec2 w = Vec2{wx, wz} + off * (walk * part);
                    // A reach of zero promises nothing, not even for the point itself, so it is
                    // not held against walkable.
                    if (walk > 0.0f && !t.walkable(w.x, w.y) && ++mismatches <= 3)
                        ADD_FAILURE() << "not walkable " << walk * part << " from " << x << ", " << z;
                    const Vec3 p{wx + off.x * inside * part, 0.0f, wz + off.y * inside * part};
                    const Vec3 kept = t.clampInside(p, kEdge);
                    // The comparison is exact because clampInside must hand back a point that is
                    // already inside without altering it.
                    if (inside > 0.0f && (kept.x != p.x || kept.z != p.z) && ++mismatches <= 3)
                        ADD_FAILURE() << "clamped " << inside * part << " from " << x << ", " << z;
                }
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(reached, 200) << "the dry, gentle ground has reach";
    EXPECT_EQ(t.insideReach(100 + 41, 50, kEdge), 0.0f) << "outside the edge room";
    // The edge room of 2 puts the limit at 40 - 2 = 38, which is 8 away from 30. The small
    // tolerance lets the reach fall slightly short.
    EXPECT_NEAR(t.insideReach(100 + 30, 50, kEdge), 8.0f, 0.05f) << "8 m from the edge room's side";

    Terrain& plain = scene.createObject({.position = {100, -2, 50}}).add<Terrain>(flat({}));
    EXPECT_EQ(plain.walkableReach(100, 50, kMost), kMost) << "open ground all round";
    // The revision tells whoever remembers a reach whether it still holds, so a change of water
    // has to move it.
    const std::uint64_t before = plain.revision();
    plain.setWaterLevel(5.0f);
    EXPECT_NE(plain.revision(), before);
    EXPECT_EQ(plain.walkableReach(100, 50, kMost), 0.0f) << "all under water now";
}

// The camera skips the ground under points above the ceiling, so no point of a box may stand
// higher than it: boxes all over hills and a cliff, small and large, reaching past the edge,
// and one that is a single point on a corner of the grid.
TEST_F(TerrainFixture, NoGroundInABoxRisesAboveItsCeiling) {
    TerrainDef def = hills(5);
    // The slope of 0.5 is much narrower than a 5-unit cell, so the ground changes steeply between
    // neighbouring vertices.
    def.landforms = {{.from = {-10, -30}, .to = {-10, 30}, .radius = 1, .slope = 0.5f, .height = 12}};
    Terrain& t = terrain(def);
    int boxes = 0, tight = 0;
    for (float size : {0.0f, 0.4f, 3.0f, 11.0f})
        for (float z0 = -45; z0 <= 40; z0 += 3.7f)
            for (float x0 = -45; x0 <= 40; x0 += 4.3f) {
                // The boxes are less deep than wide, and a size of 0 shrinks them to a single
                // point.
                const float x1 = x0 + size, z1 = z0 + size * 0.6f;
                const float ceiling = t.ceilingOver(100 + x0, 50 + z0, 100 + x1, 50 + z1);
                float highest = -INFINITY;
                // Nine samples a side, both edges included. They can miss the true highest point
                // but cannot exceed it, so a ceiling below them is certainly wrong.
                for (int j = 0; j <= 8; ++j)
                    for (int i = 0; i <= 8; ++i) {
                        const float x = 100 + x0 + (x1 - x0) * static_cast<float>(i) / 8;
                        const float z = 50 + z0 + (z1 - z0) * static_cast<float>(j) / 8;
                        highest = std::max(highest, t.heightAt(x, z));
                    }
                ASSERT_GE(ceiling, highest) << "box from " << x0 << ", " << z0 << " of " << size;
                ++boxes;
                // A huge ceiling would pass the check above, so boxes whose ceiling is within one
                // unit of the ground are counted as well.
                tight += ceiling - highest < 1.0f;
            }
    EXPECT_GT(tight, boxes / 4) << "the ceiling keeps near the ground, or it would skip nothing";
    // The steps of the sweep do not land on this corner of the square, so it is asked for by
    // itself.
    EXPECT_GE(t.ceilingOver(60, 10, 60, 10), t.heightAt(60, 10)) << "a corner of the grid";
}

TEST_F(TerrainFixture, GroundedObjectsSlideAlongTheShoreAndWalkOutOfWaterTheyStartIn) {
    // The bed is flat out to 6 units and the bank ends at 10. The water stands at -3 over a bed at
    // -4, so it is 1 deep in the middle.
    terrain(flat({{.from = {0, 0}, .to = {0, 0}, .radius = 6, .slope = 4, .height = -3}}, -1.0f));
    const Terrain& t = *ground.get<Terrain>();
    SceneObject& lion = scene.createObject({.position = {100 - 12, 0, 50}});
    lion.add<Grounded>();
    SceneObject& swimmer = scene.createObject({.position = {100, 0, 50}});
    swimmer.add<Grounded>();
    // This first frame settles both objects where they start, so that the lion has dry ground to
    // be put back on.
    world.engine().runFrame();
    ASSERT_TRUE(t.walkable(lion.position().x, lion.position().z));

    lion.setPosition({100 - 2, 0, 50});  // straight into the lake
    world.engine().runFrame();
    EXPECT_FLOAT_EQ(lion.position().x, 100 - 12) << "a step into deep water is taken back";
    EXPECT_NEAR(lion.position().y, t.heightAt(100 - 12, 50), 1e-4f);

    // This point is about 11.4 from the lake's centre, beyond the bank's end at 10.
    lion.setPosition({100 - 11, 0, 50 + 3});  // along the shore and a little toward the water
    world.engine().runFrame();
    EXPECT_NEAR(lion.position().x, 100 - 11, 1e-4f);
    EXPECT_NEAR(lion.position().z, 50 + 3, 1e-4f) << "a step that stays dry is kept";
    // The whole step would end about 6.3 from the centre, in the water. Keeping z alone gives
    // (-11, 5.5), about 12.3 away and dry, while keeping x alone would end in the lake.
    lion.setPosition({100 - 3, 0, 50 + 5.5f});  // toward the water on x, along it on z
    world.engine().runFrame();
    EXPECT_NEAR(lion.position().x, 100 - 11, 1e-4f) << "the wet part of the step is dropped";
    EXPECT_NEAR(lion.position().z, 50 + 5.5f, 1e-4f) << "the dry part is kept: it slides";

    // Its last place was not walkable either, so there is no dry spot to take it back to and the
    // step has to stand.
    swimmer.setPosition({100 + 1, 0, 50});
    world.engine().runFrame();
    EXPECT_FLOAT_EQ(swimmer.position().x, 100 + 1) << "one put in the water by content may move in it";
}

TEST(TerrainContent, FieldsBindByNameAndBadValuesStopTheLoad) {
    MemoryStore store;
    World world(store);
    const test::TempFolder folder;
    const std::string lake =
        R"("landforms": [{"from": [2, 3], "radius": 1.5, "slope": 4, "height": -2}], "waterLevel": -1)";
    // Writes a scene that differs in the terrain's size and in the text for landforms and water.
    // The stream is a temporary, so the file is flushed and closed before its path is returned.
    auto write = [&](const std::string& name, const std::string& size, const std::string& water) {
        std::ofstream(folder / name) << R"({"name": "T", "objects": [{"name": "Ground", "components": [
            {"class": "Terrain", "size": )"
                                     << size << R"(, "resolution": 8, "hillsAmplitude": 3, "hillsScale": 10,
             "seed": 4, "flatAreas": [[0, 0, 5]], "lowColor": [0, 1, 0], )"
                                     << water << R"(},
            {"class": "Collider", "shape": "box", "size": [1, 2, 3], "isTrigger": true},
            {"class": "Grounded", "offset": 0.25, "edgeMargin": 2}]}]})";
        return (folder / name).string();
    };
    auto scene = world.content().loadSceneFile(write("good.json", "40", lake), 1);
    const SceneObject& g = *scene->findPath("Ground");
    EXPECT_EQ(g.get<Terrain>()->def().seed, 4);
    EXPECT_FLOAT_EQ(g.get<Terrain>()->size(), 40);
    EXPECT_EQ(g.get<Terrain>()->def().flatAreas.size(), 1u);
    const Landform hollow{.from = {2, 3}, .to = {2, 3}, .radius = 1.5f, .slope = 4, .height = -2};
    EXPECT_EQ(g.get<Terrain>()->def().landforms, std::vector<Landform>{hollow})
        << "\"to\" defaults to \"from\"";
    // An empty optional is not equal to any number, so this also fails when the level was not read
    // at all.
    EXPECT_EQ(g.get<Terrain>()->def().waterLevel, -1.0f);
    EXPECT_EQ(g.get<Collider>()->def().shape, ShapeKind::Box);
    EXPECT_TRUE(g.get<Collider>()->isTrigger());
    EXPECT_FLOAT_EQ(g.get<Grounded>()->edgeMargin, 2);

    // The last member is the text the error has to contain, down to the index of the landform and
    // the field in it.
    struct Bad {
        std::string size, water, named;
    };
    // The misspelt field name is intended: an unknown name must stop the load instead of being
    // passed over in silence.
    const Bad cases[] = {
        {"-40", lake, "Terrain.size"},
        {"40", R"("landforms": [{"from": [2, 3], "hieght": 2}])", "landforms[0].hieght"},
        {"40", R"("landforms": [{"from": [2, 3], "slope": "steep"}])", "landforms[0].slope"},
        {"40", R"("landforms": [[2, 3, 1, 4, 2]])", "landforms[0]"},
    };
    int n = 0;
    for (const Bad& bad : cases) {
        const std::string file = "bad" + std::to_string(++n) + ".json";  // files once read are kept
        try {
            world.content().loadSceneFile(write(file, bad.size, bad.water), 1);
            // Unlike FAIL, this records the failure without leaving the test, so the remaining
            // cases still run.
            ADD_FAILURE() << bad.named << " should stop the load";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(bad.named), std::string::npos) << e.what();
            // The message has to name the file as well as the field, so that whoever wrote the
            // content can find the mistake.
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
}

}  // namespace
