// Obstacles: the map of upright cylinders the animals keep out of and the camera sees past, kept up
// to date as obstacles come and go, and the ground step that holds animals out of them.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "app/World.h"
#include "platform/physics/Grounded.h"
#include "platform/physics/Obstacle.h"
#include "platform/physics/ObstacleMap.h"
#include "platform/physics/Terrain.h"
#include "platform/store/MemoryStore.h"

using namespace prowl;

namespace {

// Puts rocks into a scene, runs a frame so that the obstacle map takes them up, and asks the map
// about points, paths and sight lines. The last test asks nothing of the map and reads instead
// where the ground step leaves a moving object. The map is looked up once and held by reference,
// even across a scene reset, so the service has to outlive the scene it describes. Fields
// initialise in the order they are declared: the store must come before the world that takes it,
// and the world before the scene and the map.
struct Obstacles : ::testing::Test {
    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(1);
    const ObstacleMap& map = *world.engine().findService<ObstacleMap>();

    // A rock of radius 1 and height 2 at (x, z), scaled by `scale`.
    Obstacle& rock(float x, float z, float scale = 1.0f) {
        SceneObject& o = scene.createObject({.name = "Rock", .position = {x, 0, z}, .scale = Vec3(scale)});
        Obstacle& ob = o.add<Obstacle>();
        ob.radius = 1;
        ob.height = 2;
        return ob;
    }
};

TEST_F(Obstacles, TheMapAnswersForPointsPathsAndSightLines) {
    rock(0, 0);
    rock(20, 0, 2.0f);  // radius 2, height 4
    Obstacle& tree = rock(0, 20);
    tree.radius = 0.25f;
    tree.height = 5;
    tree.crownRadius = 2;
    tree.crownBottom = 2;
    world.engine().runFrame();
    ASSERT_EQ(map.pillars().size(), 3u);

    struct Point {
        Vec2 p;
        float radius;
        bool blocked;
    };
    // The limit is the sum of both radii: 1 + 0.5 = 1.5 lets 1.6 pass and blocks 1.2. The point at
    // 18.5 is 1.5 from the doubled rock's centre, so it is blocked only if scale widens the radius
    // to 2.
    const Point points[] = {
        {{0, 0}, 0, true},        {{1.2f, 0}, 0.5f, true}, {{1.6f, 0}, 0.5f, false}, {{18.5f, 0}, 0, true},
        {{0, 20.3f}, 0.1f, true}, {{0, 21}, 0.5f, false},  // a crown does not block feet
        {{50, 50}, 3, false},
    };
    for (const Point& c : points)
        EXPECT_EQ(map.blocks(c.p, c.radius), c.blocked) << c.p.x << "," << c.p.y << " r " << c.radius;

    // The point starts inside the rock. Its direction from the centre, 0.2 / 0.5 = 0.4, must
    // survive while its distance grows to 1 + 0.5.
    const Vec2 out = map.pushOut({0.5f, 0.2f}, 0.5f);
    EXPECT_NEAR(glm::length(out), 1.5f, 1e-4f) << "out to the rim";
    EXPECT_NEAR(out.y / out.x, 0.4f, 1e-4f) << "straight away from the centre";
    EXPECT_EQ(map.pushOut({5, 5}, 0.5f), Vec2(5, 5));

    EXPECT_FALSE(map.clearPath({-5, 0.5f}, {5, 0.5f}, 0.2f)) << "through the rock";
    EXPECT_TRUE(map.clearPath({-5, 1.5f}, {5, 1.5f}, 0.4f)) << "past its side";
    EXPECT_FALSE(map.clearPath({-5, 1.5f}, {5, 1.5f}, 0.6f)) << "too wide to pass";
    EXPECT_TRUE(map.clearPath({-5, 0}, {-3, 0}, 0.5f)) << "stopping short of it";

    EXPECT_NEAR(map.reachAlong({-10, 1, 0}, {10, 1, 0}, 0), 0.45f, 1e-3f)
        << "the side of the rock, 9 of 20 units on";
    EXPECT_NEAR(map.reachAlong({-10, 1, 0}, {10, 1, 0}, 0.5f), 0.425f, 1e-3f) << "kept clear by 0.5";
    // The rock's top at 2, raised by the clearance of 0.5, still lies under the line at height 3.
    EXPECT_EQ(map.reachAlong({-10, 3, 0}, {10, 3, 0}, 0.5f), 1.0f) << "over the top";
    // The result is a fraction of the line: the crown's near side is at z 18, so (18 - 10) / 20 =
    // 0.4. Below the crown's bottom at 2 only the trunk counts, at z 19.75, which gives 9.75 / 20
    // = 0.4875.
    EXPECT_NEAR(map.reachAlong({0, 3, 10}, {0, 3, 30}, 0), 0.4f, 1e-3f) << "into the crown";
    EXPECT_NEAR(map.reachAlong({0, 1, 10}, {0, 1, 30}, 0), 0.4875f, 1e-3f) << "under the crown, to the trunk";
    EXPECT_EQ(map.reachAlong({0.5f, 1, 0}, {10, 1, 0}, 0.5f), 1.0f)
        << "from inside the rock: what lies ahead counts";
}

// A prey asks clearReach once and trusts it for many steps, so every straight path between two
// points within the reach must be clear, by clearPath's own answer, round rocks of many sizes;
// far from them the reach is all that was asked for.
TEST_F(Obstacles, EveryPathWithinTheClearReachIsClear) {
    rock(0, 0);
    rock(6, 1, 2.0f);
    rock(-3, 7, 0.5f);
    rock(12, -9);
    world.engine().runFrame();
    constexpr float kMost = 10.0f, kBody = 0.4f;
    int reached = 0, mismatches = 0;
    for (float z = -15; z <= 15; z += 0.9f)
        for (float x = -15; x <= 20; x += 0.9f) {
            const Vec2 p{x, z};
            const float reach = map.clearReach(p, kBody, kMost);
            ASSERT_GE(reach, 0.0f);
            ASSERT_LE(reach, kMost);
            if (reach == 0.0f) continue;
            ++reached;
            for (int k = 0; k < 12; ++k) {
                const float a = glm::radians(30.0f * static_cast<float>(k));
                const Vec2 from = p + Vec2{std::cos(a), std::sin(a)} * reach;
                for (const Vec2 to : {p - (from - p), p + Vec2{from.y - p.y, p.x - from.x}, p})
                    if (!map.clearPath(from, to, kBody) && ++mismatches <= 3)
                        ADD_FAILURE() << "blocked within " << reach << " of " << x << ", " << z;
            }
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(reached, 100);
    EXPECT_EQ(map.clearReach({60, 60}, kBody, kMost), kMost) << "no rock near";
    EXPECT_EQ(map.clearReach({0.5f, 0}, kBody, kMost), 0.0f) << "at the rock";
    const std::uint64_t before = map.revision();
    rock(40, 40);
    world.engine().runFrame();
    EXPECT_NE(map.revision(), before) << "a new rock, a new map";
    EXPECT_LT(map.clearReach({45, 40}, kBody, kMost), 5.0f);
}

TEST_F(Obstacles, ADamagedPropIsLeftOutAndAFarOneMakesTheGridCoarser) {
    rock(0, 0);
    rock(1e30f, 0);             // far out of any level
    rock(5, 5, std::nanf(""));  // a scale that is no number
    rock(-5, -5).radius = -1;   // a negative size
    rock(90000, 0);             // far, but a place
    world.engine().runFrame();
    EXPECT_EQ(map.pillars().size(), 2u);
    EXPECT_TRUE(map.blocks({0, 0}, 0.5f));
    EXPECT_TRUE(map.blocks({90000, 0.5f}, 0.5f));
    // Midway between the two rocks that remain. However large the cells become, the answer must
    // come from the distance to a rock and not from sharing a cell with one.
    EXPECT_FALSE(map.blocks({45000, 0}, 0.5f));
    EXPECT_TRUE(map.clearPath({-3, 3}, {3, 3}, 0.5f));
}

TEST_F(Obstacles, TheMapFollowsObstaclesThatComeAndGo) {
    EXPECT_FALSE(map.blocks({0, 0}, 0.5f));
    Obstacle& first = rock(0, 0);
    world.engine().runFrame();
    EXPECT_TRUE(map.blocks({0, 0}, 0.5f));
    rock(30, 0);
    world.engine().runFrame();
    EXPECT_TRUE(map.blocks({30, 0}, 0.5f));
    scene.destroy(first.object());
    world.engine().runFrames(2);
    EXPECT_FALSE(map.blocks({0, 0}, 0.5f)) << "a rock that is gone no longer blocks";
    EXPECT_TRUE(map.blocks({30, 0}, 0.5f));
    world.engine().resetScene(2);
    // No frame runs after the reset, so the reset itself has to empty the map.
    EXPECT_TRUE(map.pillars().empty()) << "a new scene, a new map";
}

TEST_F(Obstacles, GroundedObjectsArePushedOutAndSlideRoundThem) {
    scene.createObject({.name = "Ground"}).add<Terrain>(TerrainDef{.size = 100, .resolution = 10});
    rock(0, 10);
    SceneObject& lion = scene.createObject({.name = "Lion"});
    lion.add<Grounded>().radius = 0.5f;
    world.engine().runFrame();
    for (int step = 0; step < 40; ++step) {  // walking straight at the rock, a little off its middle
        // The small x part matters: on the exact centre line the push points straight back, and
        // the lion would stay in front of the rock.
        lion.setPosition(lion.position() + Vec3{0.02f, 0, 0.5f});
        world.engine().runFrame();
        // Rock radius 1 plus lion radius 0.5, measured on the ground plane because height plays no
        // part in the push.
        EXPECT_GE(glm::distance(Vec2(lion.position().x, lion.position().z), Vec2(0, 10)), 1.5f - 1e-4f);
    }
    EXPECT_GT(lion.position().z, 10.0f) << "it slid round the rock and went on";
}

// The ground step keeps where no rock reaches an object and trusts it while the object stays
// there, so a rock put down where it stands, a move into a rock far off and a body grown wider
// must each still push it out at once.
TEST_F(Obstacles, GroundedObjectsAreHeldOutOfRocksThatComeOrThatTheyAreMovedInto) {
    struct Case {
        const char* name;
        Vec2 rockAt;    // a rock of radius 1 there from the start, or put down later
        bool later;     // the rock is put down after the object has stood a while
        Vec2 movedTo;   // where the object is put after standing a while
        float grownTo;  // the body's radius after standing a while
    };
    const Case cases[] = {
        {"a rock put down where it stands", {0.3f, 0}, true, {0, 0}, 0.5f},
        {"moved into a rock far off", {20, 0}, false, {20.2f, 0}, 0.5f},
        {"its body grown wider", {2.5f, 0}, false, {0, 0}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene& s = world.engine().resetScene(1);
        s.createObject({.name = "Ground"}).add<Terrain>(TerrainDef{.size = 100, .resolution = 10});
        const auto putRock = [&] {
            Obstacle& ob =
                s.createObject({.name = "Rock", .position = {c.rockAt.x, 0, c.rockAt.y}}).add<Obstacle>();
            ob.radius = 1;
            ob.height = 2;
        };
        if (!c.later) putRock();
        SceneObject& lion = s.createObject({.name = "Lion"});
        Grounded& feet = lion.add<Grounded>();
        feet.radius = 0.5f;
        world.engine().runFrames(30);
        ASSERT_EQ(lion.position(), Vec3(0.0f)) << "it stood in the open";
        if (c.later) putRock();
        lion.setPosition({c.movedTo.x, 0, c.movedTo.y});
        feet.radius = c.grownTo;
        world.engine().runFrames(2);
        EXPECT_GE(glm::distance(Vec2(lion.position().x, lion.position().z), c.rockAt),
                  1.0f + c.grownTo - 1e-4f);
    }
}

}  // namespace
