// The four prey species as content makes them (content/prefabs/prey/), in a small savanna built in
// code: each prefab is a catchable prey, a lion at full run catches every species, and a herd of all
// four roams the level for ten minutes of game time without sticking or leaving the ground.

#include <algorithm>
#include <map>

#include "platform/physics/Grounded.h"
#include "platform/physics/Terrain.h"
#include "tests/prey/PreyFixture.h"

namespace prowl::game::testing {
namespace {

constexpr float kLionFullRun = 10.0f;  // world units per second
const char* const kSpecies[] = {"sheep", "goat", "stag", "human"};

struct Savanna : PreyFixture {
    explicit Savanna(double frameSeconds = 1.0 / 60.0) : PreyFixture(frameSeconds) {}

    Terrain& ground = scene.createObject({.name = "Ground"})
                          .add<Terrain>(TerrainDef{.size = 160,
                                                   .resolution = 48,
                                                   .hillsAmplitude = 5,
                                                   .hillsScale = 30,
                                                   .seed = 3,
                                                   .flatAreas = {{0, 0, 15}}});
    GamePlay& gamePlay = level(1);
    std::vector<Vec3> waypointSpots = {{-60, 0, -55}, {-20, 0, -62}, {35, 0, -58}, {64, 0, -20},
                                       {58, 0, 30},   {20, 0, 62},   {-30, 0, 55}, {-63, 0, 10},
                                       {0, 0, 0},     {25, 0, -10}};

    void SetUp() override {
        PreyFixture::SetUp();
        for (Vec3& p : waypointSpots) p.y = ground.heightAt(p.x, p.z);
        registry(&group("Points", waypointSpots));
    }
    SceneObject& spawn(const std::string& species, Vec3 at) {
        auto prefab = world.content().asset<Template>("prey/" + species);
        SceneObject& prey = scene.instantiate(*prefab, at, angleAxis(at.x * 7.0f, kWorldUp));
        giveGaits(prey);
        return prey;
    }
    static const AIRig& rigOf(const SceneObject& prey) { return *prey.getInChildren<AIRig>(true); }
};

TEST_F(Savanna, EverySpeciesPrefabIsACatchablePreyWithItsOwnTuning) {
    std::map<float, std::string> byRunSpeed;
    for (const char* species : kSpecies) {
        SceneObject& prey = spawn(species, {0, 0, 0});
        EXPECT_TRUE(prey.hasTag("Enemy")) << species;
        ASSERT_NE(prey.get<Collider>(), nullptr) << species;
        EXPECT_TRUE(prey.get<Collider>()->isTrigger()) << species;
        EXPECT_NE(prey.get<PreyController>(), nullptr) << species;
        EXPECT_NE(prey.get<Grounded>(), nullptr) << species;
        const TargetScript& capture = *prey.get<TargetScript>();
        ASSERT_TRUE(capture.AIOwn) << species;
        EXPECT_EQ(capture.AIOwn->name(), "AI");
        EXPECT_EQ(capture.AIOwn->parent(), &prey) << "the AI moves its parent, the prey";
        EXPECT_NE(capture.AIOwn->get<AIRig>(), nullptr) << species;
        EXPECT_TRUE(capture.TargetRagdoll) << species;
        byRunSpeed[rigOf(prey).runSpeed] = species;
    }
    ASSERT_EQ(byRunSpeed.size(), 4u);
    EXPECT_EQ(byRunSpeed.begin()->second, "sheep") << "the slowest";
    EXPECT_EQ(byRunSpeed.rbegin()->second, "stag") << "the fastest";
    EXPECT_LT(byRunSpeed.rbegin()->first, kLionFullRun);
    EXPECT_EQ(engine.faultCount(), 0u);
}

TEST_F(Savanna, ALionAtFullRunCatchesEverySpecies) {
    for (const char* species : kSpecies) {
        gamePlay.TotalEnmyes = 1;
        SceneObject& prey = spawn(species, {10, 0, 0});
        SceneObject& chaser = lion({10, 0, -(rigOf(prey).alertDistance + 5)});
        chaser.add<Grounded>();
        int frames = 0;
        for (; gamePlay.TotalEnmyes > 0 && frames < 120 * 60; ++frames) {
            // Straight at the prey, as a player holding the stick toward it would run.
            chaser.lookAt({prey.position().x, chaser.position().y, prey.position().z});
            chaser.setPosition(chaser.position() + chaser.forward() * (kLionFullRun / 60.0f));
            engine.runFrame();
        }
        EXPECT_EQ(gamePlay.TotalEnmyes, 0) << "the " << species << " got away";
        RecordProperty(std::string(species) + "_seconds", std::to_string(frames / 60));
        scene.destroy(chaser);
        seconds(1.5);  // the caught prey goes
    }
    EXPECT_EQ(engine.faultCount(), 0u);
}

// Ten minutes at 15 frames a second: the same roaming in a quarter of the frames, so the test
// stays quick in the sanitized build.
struct LongRoam : Savanna {
    LongRoam() : Savanna(1.0 / 15.0) {}
};

TEST_F(LongRoam, AHerdRoamsForTenMinutesWithoutStickingOrLeavingTheGround) {
    struct Roamer {
        SceneObject* prey;
        const SceneObject* destination = nullptr;
        int sinceNew = 0;  // frames on the current destination
        int longest = 0;
        int destinations = 0;
    };
    std::vector<Roamer> herd;
    for (int i = 0; i < 12; ++i) {
        const float angle = static_cast<float>(i) * 30.0f;
        herd.push_back({&spawn(kSpecies[i % 4],
                               {50 * std::sin(glm::radians(angle)), 0, 50 * std::cos(glm::radians(angle))})});
    }
    float longestLeg = 0;
    for (const Vec3& a : waypointSpots)
        for (const Vec3& b : waypointSpots) longestLeg = std::max(longestLeg, glm::distance(a, b));

    const double frameSeconds = engine.clock().frameSeconds;
    const int tenMinutes = test::framesIn(600.0, frameSeconds);
    for (int frame = 0; frame < tenMinutes; ++frame) {
        engine.runFrame();
        if (frame % 600 == 0) log.clear();
        for (Roamer& r : herd) {
            const Vec3 p = r.prey->position();
            ASSERT_TRUE(ground.contains(p.x, p.z)) << r.prey->name() << " left the level at frame " << frame;
            ASSERT_NEAR(p.y, ground.heightAt(p.x, p.z), 1e-3f) << r.prey->name() << " off the ground";
            const SceneObject* now = rigOf(*r.prey).ai().memory().getObject("TargetRun").get();
            if (now != r.destination) {
                r.destination = now;
                r.sinceNew = 0;
                ++r.destinations;
            }
            r.longest = std::max(r.longest, ++r.sinceNew);
        }
    }
    for (const Roamer& r : herd) {
        // Never longer on one destination than a walk of the longest leg, with time for the turns.
        const float walkLimit = longestLeg / rigOf(*r.prey).walkSpeed * 1.25f + 10.0f;
        EXPECT_LT(r.longest * frameSeconds, walkLimit) << r.prey->name() << " stuck";
        EXPECT_GE(r.destinations, 8) << r.prey->name() << " roams";
    }
    EXPECT_EQ(engine.faultCount(), 0u);
}

}  // namespace
}  // namespace prowl::game::testing
