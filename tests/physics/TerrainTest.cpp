// The terrain's surface (the grid the renderer draws, its triangles, flat areas, seeds, bounds),
// its content checks, and the ground step that keeps grounded objects on it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Grounded.h"
#include "platform/physics/Terrain.h"
#include "platform/store/MemoryStore.h"

using namespace prowl;

namespace {

TerrainDef hills(int seed = 7) {
    return {
        .size = 80, .resolution = 16, .baseHeight = 1, .hillsAmplitude = 6, .hillsScale = 20, .seed = seed};
}

struct TerrainFixture : ::testing::Test {
    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(1);
    SceneObject& ground = scene.createObject({.name = "Ground", .position = {100, -2, 50}});

    Terrain& terrain(TerrainDef def) { return ground.add<Terrain>(std::move(def)); }
};

TEST_F(TerrainFixture, TheSurfaceIsTheDrawnGridOfFlatTriangles) {
    const Terrain& t = terrain(hills());
    for (int j = 0; j <= 16; j += 3)
        for (int i = 0; i <= 16; i += 5) {
            const Vec3 v = t.vertex(i, j);
            EXPECT_NEAR(t.heightAt(v.x, v.z), v.y, 1e-4f) << "at vertex " << i << "," << j;
        }
    // Inside a cell, the point lies on the plane of its triangle: low corner, the +x corner and the
    // far corner when it is nearer the +x side, and the normal stands square to that triangle.
    const Vec3 a = t.vertex(3, 4), b = t.vertex(4, 4), c = t.vertex(4, 5);
    const Vec3 p = a + 0.6f * (b - a) + 0.3f * (c - b);
    EXPECT_NEAR(t.heightAt(p.x, p.z), p.y, 1e-4f);
    const Vec3 n = t.normalAt(p.x, p.z);
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(n, b - a), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(n, c - b), 0.0f, 1e-4f);
    EXPECT_GT(n.y, 0.0f);
}

TEST_F(TerrainFixture, HillsFollowTheirSeedAndStayWithinTheirAmplitude) {
    const Terrain& seven = terrain(hills(7));
    SceneObject& other = scene.createObject({.position = {100, -2, 50}});
    const Terrain& eight = other.add<Terrain>(hills(8));
    const Terrain& sevenAgain = scene.createObject({.position = {100, -2, 50}}).add<Terrain>(hills(7));
    float lowest = 1e9f, highest = -1e9f, differences = 0.0f;
    for (float x = 61; x < 140; x += 3.7f)
        for (float z = 11; z < 90; z += 4.1f) {
            const float h = seven.heightAt(x, z);
            EXPECT_EQ(h, sevenAgain.heightAt(x, z));
            differences += std::abs(h - eight.heightAt(x, z));
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
        }
    EXPECT_GT(differences, 10.0f) << "another seed gives other hills";
    EXPECT_GE(lowest, -2 + 1 - 1e-4f);
    EXPECT_LE(highest, -2 + 1 + 6 + 1e-4f);
    EXPECT_GT(highest - lowest, 2.0f) << "there are hills";
}

TEST_F(TerrainFixture, FlatAreasAreFlatAtTheBaseHeight) {
    TerrainDef def = hills();
    def.flatAreas = {{10, -5, 12}};  // local x, z, radius
    const Terrain& t = terrain(def);
    for (float r = 0; r <= 11.5f; r += 2.3f)
        for (float angle = 0; angle < 360; angle += 45) {
            const float x = 110 + r * std::cos(glm::radians(angle)),
                        z = 45 + r * std::sin(glm::radians(angle));
            // Within one grid cell of the rim the triangles may lean toward the hills.
            if (r + 80.0f / 16 * 1.42f > 12) continue;
            EXPECT_NEAR(t.heightAt(x, z), -2 + 1, 1e-4f) << "at " << x << "," << z;
            EXPECT_NEAR(t.normalAt(x, z).y, 1.0f, 1e-5f);
        }
}

TEST_F(TerrainFixture, OutsideTheSquareTheEdgeHoldsAndClampingStaysInside) {
    const Terrain& t = terrain(hills());
    EXPECT_FLOAT_EQ(t.heightAt(500, 55), t.heightAt(140, 55));
    EXPECT_TRUE(t.contains(140, 10));
    EXPECT_FALSE(t.contains(140.1f, 10));
    const Vec3 inside = t.clampInside({300, 7, -300}, 1.5f);
    EXPECT_FLOAT_EQ(inside.x, 138.5f);
    EXPECT_FLOAT_EQ(inside.z, 11.5f);
    EXPECT_FLOAT_EQ(inside.y, 7);
    EXPECT_EQ(t.clampInside({100, 0, 50}, 1000), Vec3(100, 0, 50))
        << "a margin wider than the square keeps the centre";
}

TEST_F(TerrainFixture, ParametersOutOfRangeAreRefusedAndChangeNothing) {
    Terrain& t = terrain(hills());
    const float before = t.heightAt(110, 60);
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
    };
    for (const Bad& bad : cases) {
        try {
            t.setDef(bad.def);
            ADD_FAILURE() << bad.field << " should be refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(bad.field), std::string::npos) << e.what();
        }
        EXPECT_EQ(t.heightAt(110, 60), before);
    }
}

TEST_F(TerrainFixture, GroundedObjectsStandOnItAndStayInside) {
    terrain(hills());
    const Terrain& t = *ground.get<Terrain>();
    SceneObject& walker = scene.createObject({.position = {120, 40, 60}});
    walker.add<Grounded>().offset = 0.5f;
    SceneObject& stray = scene.createObject({.position = {300, 0, 50}});
    stray.add<Grounded>().edgeMargin = 2;
    SceneObject& bird = scene.createObject({.position = {110, 30, 50}});
    SceneObject& resting = scene.createObject({.position = {115, 30, 50}});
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

TEST(TerrainContent, FieldsBindByNameAndBadValuesStopTheLoad) {
    MemoryStore store;
    World world(store);
    const auto folder =
        std::filesystem::temp_directory_path() / ("prowl_terrain_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& name, const std::string& size) {
        std::ofstream(folder / name) << R"({"name": "T", "objects": [{"name": "Ground", "components": [
            {"class": "Terrain", "size": )"
                                     << size << R"(, "resolution": 8, "hillsAmplitude": 3, "hillsScale": 10,
             "seed": 4, "flatAreas": [[0, 0, 5]], "lowColor": [0, 1, 0]},
            {"class": "Collider", "shape": "box", "size": [1, 2, 3], "isTrigger": true},
            {"class": "Grounded", "offset": 0.25, "edgeMargin": 2}]}]})";
        return (folder / name).string();
    };
    auto scene = world.content().loadSceneFile(write("good.json", "40"), 1);
    const SceneObject& g = *scene->findPath("Ground");
    EXPECT_EQ(g.get<Terrain>()->def().seed, 4);
    EXPECT_FLOAT_EQ(g.get<Terrain>()->size(), 40);
    EXPECT_EQ(g.get<Terrain>()->def().flatAreas.size(), 1u);
    EXPECT_EQ(g.get<Collider>()->def().shape, ShapeKind::Box);
    EXPECT_TRUE(g.get<Collider>()->isTrigger());
    EXPECT_FLOAT_EQ(g.get<Grounded>()->edgeMargin, 2);

    try {
        world.content().loadSceneFile(write("bad.json", "-40"), 1);
        ADD_FAILURE() << "a negative size should stop the load";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Terrain.size"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
