// The prey's AI as the game sees it: it walks to the object in "TargetRun", turns at its turn rate,
// runs from the lion with "run" up and calms down again, stops when its object is switched off,
// and goes round rocks and deep water.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "app/World.h"
#include "platform/ai/AIRig.h"
#include "platform/physics/Grounded.h"
#include "platform/physics/Obstacle.h"
#include "platform/physics/Terrain.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/FaultCheck.h"
#include "tests/support/GameSeconds.h"

using namespace prowl;

namespace {

// Puts a prey, with its AI on a child object, into a one-scene world, runs frames and reads back
// position, heading and the "run" flag. The tests steer it through the rig's working memory and by
// placing a lion, which they never hand to the rig. Members are built in declaration order, so the
// world must follow its store and the rig its objects; SetUp then sets the speeds and distances.
// The last test swaps in a new scene and from there uses only objects it made itself.
struct Roaming : ::testing::Test, FaultCheck {
    void TearDown() override { checkFaults(engine); }
    MemoryStore store;
    World world{store};
    Engine& engine = world.engine();
    Scene& scene = engine.resetScene(1);
    SceneObject& prey = scene.createObject({.name = "Prey", .tag = "Enemy"});
    SceneObject& brain = scene.createObject({.name = "AI", .parent = &prey});
    AIRig& rig = brain.add<AIRig>();
    WorkingMemory& memory = rig.ai().memory();

    void SetUp() override {
        rig.walkSpeed = 2;
        rig.runSpeed = 8;
        rig.alertDistance = 10;
        rig.calmDistance = 20;
        rig.turnRate = 180;
    }
    SceneObject& marker(Vec3 at) { return scene.createObject({.name = "Waypoint", .position = at}); }
    SceneObject& lion(Vec3 at) {
        return scene.createObject({.name = "Lion", .tag = "Player", .position = at});
    }
    void seconds(double s) { test::runSeconds(engine, s); }
};

TEST_F(Roaming, WalksToItsTargetAndTurnsToEachNewOneAtItsTurnRate) {
    memory.setObject("TargetRun", marker({0, 0, 50}));
    seconds(1);
    EXPECT_NEAR(prey.position().z, 2.0f, 0.05f) << "walk speed, straight ahead";
    EXPECT_FALSE(memory.getBool("run"));

    memory.setObject("TargetRun", marker({60, 0, 2}));
    engine.runFrame();
    EXPECT_NEAR(prey.heading(), 3.0f, 0.01f) << "180 degrees a second is 3 a frame";
    // A quarter turn at 3 degrees a frame takes 30 frames, so one second is ample. The target is
    // 60 m off, so a small shift of the prey while turning hardly changes the bearing.
    seconds(1);
    EXPECT_NEAR(prey.heading(), 90.0f, 2.0f) << "facing the new target";
    EXPECT_NEAR(prey.position().y, 0.0f, 1e-5f) << "it moves along the ground plane only";
}

// The AI keeps the heading it gave its body while the body keeps that rotation; once something
// else turns the body, the next step turns on from where the body faces now.
TEST_F(Roaming, TurnsOnFromWhereverSomethingElseTurnedIt) {
    memory.setObject("TargetRun", marker({0, 0, 50}));
    seconds(0.5);
    EXPECT_NEAR(prey.heading(), 0.0f, 0.01f);
    prey.setRotation(fromEuler({0, 90, 0}));
    engine.runFrame();
    EXPECT_NEAR(prey.heading(), 87.0f, 0.01f) << "3 degrees a frame back toward the target, from 90";
    prey.setLocalRotation(fromEuler({0, 300, 0}));
    engine.runFrame();
    EXPECT_NEAR(prey.heading(), 303.0f, 0.01f) << "a local turn counts too";
}

// Going straight on, the AI keeps the rotation it gave its body last rather than give it again.
// Changed behind its back in a way its heading does not show (a zero's sign), or through the group
// above, the rotation must still be given again: to the bit, and in the world.
TEST_F(Roaming, GivesItsRotationAgainOnceItOrTheGroupAboveChangedBehindItsBack) {
    SceneObject& group = scene.createObject({.name = "Herd"});
    prey.setParent(&group);
    memory.setObject("TargetRun", marker({0, 0, 50}));
    seconds(0.5);  // straight on along +z, heading 0
    using Bits = std::array<std::uint32_t, 4>;
    const auto bits = [](Quat q) { return std::bit_cast<Bits>(q); };
    const Bits given = bits(prey.localRotation());

    Quat flipped = prey.localRotation();
    flipped.x = -flipped.x;  // a heading's turn has zeros there
    flipped.z = -flipped.z;
    prey.setLocalRotation(flipped);
    ASSERT_NE(bits(prey.localRotation()), given);
    engine.runFrame();
    EXPECT_EQ(bits(prey.localRotation()), given) << "its own rotation, given again";

    // The group brought to where the prey stands and turned a little (less than a frame's turn),
    // so that the prey's way to its target is straight ahead still and only its heading moved.
    const Vec3 at = prey.position();
    group.setLocalPosition(at);
    prey.setLocalPosition(Vec3(0.0f));
    group.setLocalRotation(fromEuler({0, 2, 0}));
    engine.runFrame();
    EXPECT_NEAR(std::remainder(prey.heading(), 360.0f), 0.0f, 0.1f) << "facing its target in the world again";
}

// At 9.5 m/s and 200 degrees (3.49 radians) a second the tightest circle has a radius of 2.72 m. A
// target 3 m to the side lies inside it, so a prey that kept full speed would orbit about 2.4 m
// away at best.
TEST_F(Roaming, NeverCirclesATargetItMustTurnSharplyFor) {
    rig.walkSpeed = 9.5f;  // the stag's run, with a slow turn
    rig.turnRate = 200;
    SceneObject& target = marker({3, 0, 0});
    memory.setObject("TargetRun", target);
    float nearest = 1e9f;
    for (int frame = 0; frame < 300; ++frame) {
        engine.runFrame();
        nearest = std::min(nearest, glm::distance(prey.position(), target.position()));
    }
    EXPECT_LT(nearest, 0.5f);
}

TEST_F(Roaming, RunsWhenTheLionComesNearAndWalksOnceItIsFarAgain) {
    memory.setObject("TargetRun", marker({0, 0, 500}));
    SceneObject& l = lion({0, 0, 0});
    struct Step {
        float lionDistance;
        bool running;
    };
    // Between 10 and 20 m the state depends on what came before: 15 m keeps a running prey
    // running, but leaves it calm after 21 m has calmed it.
    const Step steps[] = {{25, false}, {9, true},   {15, true},  {19.5f, true},
                          {21, false}, {15, false}, {9.9f, true}};
    for (const Step& s : steps) {
        // Placed relative to the prey, which moves between steps. The 3 m of height matters at
        // 9.9: measured in space that is 10.3 m, beyond the alert distance, and the last step
        // would fail.
        l.setPosition(prey.position() + Vec3{s.lionDistance, 3, 0});  // height does not count
        engine.runFrame();
        EXPECT_EQ(memory.getBool("run"), s.running) << "lion at " << s.lionDistance;
    }
    const Vec3 before = prey.position();
    seconds(0.5);
    // That is 3.2 m, while half a second of walking covers 1 m. The factor 0.8 leaves room for
    // ground lost in turning.
    EXPECT_GT(glm::distance(prey.position(), before), 0.5f * 8 * 0.8f) << "running is faster than walking";
}

// The AI keeps the scene's lions between frames; one that comes, goes or is retagged later must
// count from the next frame on.
TEST_F(Roaming, FleesFromWhateverIsTheLionOnEachFrame) {
    memory.setObject("TargetRun", marker({0, 0, 500}));
    engine.runFrame();
    SceneObject& stranger =
        scene.createObject({.name = "Stranger", .position = prey.position() + Vec3{5, 0, 0}});
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool running;
    };
    SceneObject* late = nullptr;
    const Step steps[] = {
        {"an untagged object close by", [] {}, false},
        {"it is tagged as the lion", [&] { stranger.setTag("Player"); }, true},
        {"it is switched off", [&] { stranger.setActive(false); }, false},
        {"a lion comes into the scene",
         [&] {
             late = &lion(prey.position() + Vec3{0, 0, 5});
         },
         true},
        {"that lion is destroyed", [&] { scene.destroy(*late); }, false},
        {"the stranger is the lion again", [&] { stranger.setActive(true); }, true},
    };
    for (const Step& s : steps) {
        s.apply();
        engine.runFrame();
        EXPECT_EQ(memory.getBool("run"), s.running) << s.change;
    }
}

TEST_F(Roaming, FleesFromALionStandingBetweenItAndItsTarget) {
    memory.setObject("TargetRun", marker({0, 0, 40}));
    // At 8 m the lion is inside the alert distance of 10 from the start. The target lies beyond
    // it, so the sign of z tells fleeing from pressing on.
    const SceneObject& l = lion({0, 0, 8});
    seconds(3);
    EXPECT_GT(glm::distance(prey.position(), l.position()), 20.0f);
    EXPECT_LT(prey.position().z, 0.0f) << "away from the lion, not past it";
}

TEST_F(Roaming, SwitchingTheAiObjectOffStopsThePrey) {
    memory.setObject("TargetRun", marker({0, 0, 50}));
    seconds(0.5);
    // Only the child with the rig goes off; the prey stays active and its target stays set, so any
    // further step would show in the exact comparison below.
    brain.setActive(false);
    const Vec3 stopped = prey.position();
    seconds(1);
    EXPECT_EQ(prey.position(), stopped);
    EXPECT_TRUE(memory.getObject("TargetRun")) << "its memory keeps what it held";
}

TEST_F(Roaming, StandsWithoutATargetAndWhileTimeStandsStill) {
    lion({0, 0, 3});
    seconds(1);
    EXPECT_EQ(prey.position(), Vec3(0.0f));
    EXPECT_FALSE(memory.getBool("run")) << "a prey with nowhere to go does not run";

    memory.setObject("TargetRun", marker({0, 0, 50}));
    engine.setTimeScale(0);
    seconds(1);
    EXPECT_EQ(prey.position(), Vec3(0.0f));
}

TEST_F(Roaming, ARigWithoutAParentMovesItsOwnObject) {
    SceneObject& loner = scene.createObject({.name = "Loner", .position = {50, 0, 0}});
    // SetUp changed only the fixture's rig, so this one shows the defaults.
    loner.add<AIRig>().ai().memory().setObject("TargetRun", marker({50, 0, 50}));
    seconds(1);
    EXPECT_NEAR(loner.position().z, 1.5f, 0.05f) << "the default walk speed";
    EXPECT_EQ(prey.position(), Vec3(0.0f)) << "the other prey has no target";
}

// A prey walking to a target on the far side of a rock or a pond goes round it: it arrives, and
// on its way it never touches the rock nor wades into deep water. A rock put down or a pond dug
// just ahead of it after it set off over open ground counts as much; there the prey has no
// Grounded, so only its AI keeps it out (with the AI's own body radius).
TEST_F(Roaming, GoesRoundRocksAndDeepWaterOnItsWayToItsTarget) {
    struct Case {
        const char* name;
        bool rock;   // else a pond
        bool later;  // the rock or the pond comes after a second of walking, 10 m on
    };
    const Case cases[] = {
        {"a rock", true, false},
        {"a pond", false, false},
        {"a rock put down later", true, true},
        {"a pond dug later", false, true},
    };
    const TerrainDef open{.size = 100, .resolution = 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float at = c.later ? 10.0f : 15.0f;
        const float bodyRadius = c.later ? Surroundings{}.bodyRadius : 0.5f;
        const Landform pond{.from = {0, at}, .to = {0, at}, .radius = 4, .slope = 3, .height = -3};
        TerrainDef withPond = open;
        withPond.landforms = {pond};
        withPond.waterLevel = -1.0f;
        Scene& s = engine.resetScene(1);
        Terrain& ground =
            s.createObject({.name = "Ground"}).add<Terrain>(c.rock || c.later ? open : withPond);
        const auto putRock = [&] {
            s.createObject({.name = "Rock", .position = {0.3f, 0, at}}).add<Obstacle>().radius = 2.5f;
        };
        if (c.rock && !c.later) putRock();
        SceneObject& walker = s.createObject({.name = "Prey", .tag = "Enemy"});
        if (!c.later) walker.add<Grounded>().radius = bodyRadius;
        AIRig& ai = s.createObject({.name = "AI", .parent = &walker}).add<AIRig>();
        SceneObject& target = s.createObject({.name = "Waypoint", .position = {0, 0, 30}});
        ai.ai().memory().setObject("TargetRun", target);
        float nearest = 1e9f, nearestToRock = 1e9f;
        for (int frame = 0; frame < 60 * 40 && nearest > 1.0f; ++frame) {
            if (c.later && frame == 60) {
                ASSERT_LT(walker.position().z, 3.0f) << "still short of where the way is blocked";
                if (c.rock)
                    putRock();
                else
                    ground.setDef(withPond);
            }
            engine.runFrame();
            const Vec3 p = walker.position();
            nearest = std::min(nearest, glm::distance(Vec2(p.x, p.z), Vec2(0, 30)));
            nearestToRock = std::min(nearestToRock, glm::distance(Vec2(p.x, p.z), Vec2(0.3f, at)));
            ASSERT_LE(ground.waterDepthAt(p.x, p.z), Terrain::kWadingDepth)
                << "in deep water at " << p.x << "," << p.z;
        }
        EXPECT_LT(nearest, 1.0f) << "it got to its target";
        if (c.rock) {
            EXPECT_GE(nearestToRock, 2.5f + bodyRadius - 1e-3f);
        }
    }
}

}  // namespace
