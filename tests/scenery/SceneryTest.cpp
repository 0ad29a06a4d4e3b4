// Scenery that level content places: props scattered over the ground, and the screen shown while
// no other is.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/World.h"
#include "platform/physics/Terrain.h"
#include "platform/scenery/Scatter.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/FallbackScreen.h"
#include "platform/ui/Panel.h"

namespace prowl {
namespace {

// A prop: one object named "Prop".
class PropTemplate final : public Template {
  public:
    SceneObject& build(Scene& scene) const override { return scene.createObject({.name = "Prop"}); }
};

// Each test gets a fresh world in scene 3 with one hilly ground. A test first settles the ground
// and its scatters, then calls create(), which turns the placements into child objects.
class ScatterTest : public ::testing::Test {
  protected:
    ScatterTest() {
        world.engine().resetScene(3);
        scene()
            .createObject({.name = "Ground", .position = {0, 2, 0}})
            .add<Terrain>()
            .setDef({.size = 120, .resolution = 32, .hillsAmplitude = 5, .hillsScale = 20, .seed = 9});
    }
    Scene& scene() { return world.engine().scene(); }
    // Each call adds a separate object, so one test can compare several scatters. The ring runs
    // from 20 to 50 around the origin, and the clear area, centred on (30, 0) with radius 12, lies
    // across it from x = 18 to x = 42, so part of the ring really is shut off.
    Scatter& addScatter(int seed, int count) {
        Scatter& s = scene().createObject({.name = "Trees"}).add<Scatter>();
        s.prefab = AssetRef<Template>(std::make_shared<PropTemplate>());
        s.seed = seed;
        s.count = count;
        s.innerRadius = 20;
        s.outerRadius = 50;
        s.spacing = 6;
        s.scaleRange = {0.5f, 2.0f};
        s.clearAreas = {{30, 0, 12}};
        return s;
    }
    // Runs the creation steps of the scene's new objects.
    void create() { world.engine().runFrame(); }

    MemoryStore store;
    World world{store};
};

TEST_F(ScatterTest, CopiesStandOnTheGroundOfTheRingApartAndClearOfClearAreas) {
    Scatter& trees = addScatter(4, 30);
    create();
    const Terrain& ground = *scene().findComponent<Terrain>();
    const auto& props = trees.object().children();
    // The lower bound keeps the loop below from passing on an almost empty list; the upper one
    // treats count as a limit, not a promise.
    ASSERT_GT(props.size(), 20u);
    ASSERT_LE(props.size(), 30u);
    for (const SceneObject* p : props) {
        const Vec3 at = p->position();
        const float r = glm::length(Vec2{at.x, at.z});
        EXPECT_GE(r, 20.0f - 1e-3f);
        EXPECT_LE(r, 50.0f + 1e-3f);
        EXPECT_NEAR(at.y, ground.heightAt(at.x, at.z), 1e-4f);
        EXPECT_GE(glm::distance(Vec2{at.x, at.z}, Vec2{30, 0}), 12.0f);
        EXPECT_GE(p->localScale().x, 0.5f);
        EXPECT_LE(p->localScale().x, 2.0f);
        for (const SceneObject* q : props) {
            if (q == p) continue;
            // Spacing is measured on the ground plane, so a difference in height does not help two
            // close copies pass.
            EXPECT_GE(glm::distance(Vec2{at.x, at.z}, Vec2{q->position().x, q->position().z}), 6.0f);
        }
    }
}

TEST_F(ScatterTest, NoCopyStandsInALake) {
    Terrain& ground = *scene().findComponent<Terrain>();
    TerrainDef def = ground.def();
    // The hollow is centred on (-35, 0), inside the ring, and its height of -12 is well below the
    // water level of -1, so some placements can fall in water.
    def.landforms = {{.from = {-35, 0}, .to = {-35, 0}, .radius = 10, .slope = 4, .height = -12}};
    def.waterLevel = -1.0f;
    ground.setDef(def);
    Scatter& trees = addScatter(4, 30);
    create();
    std::size_t dry = 0;
    // Placements still include spots under water; the comparison adds 1 for each dry one, and just
    // those should become children.
    for (const Scatter::Placement& p : trees.placements())
        dry += ground.waterDepthAt(p.ground.x, p.ground.y) == 0.0f;
    ASSERT_LT(dry, trees.placements().size()) << "the ring reaches into the lake";
    EXPECT_EQ(trees.object().children().size(), dry);
    for (const SceneObject* p : trees.object().children())
        EXPECT_EQ(ground.waterDepthAt(p->position().x, p->position().z), 0.0f)
            << p->position().x << "," << p->position().z;
}

// Copies at least 6 apart act like discs of radius 3 that do not overlap, all between radii 17 and
// 53. By area at most (53² - 17²) / 3² = 280 fit, so 2000 is out of reach.
TEST_F(ScatterTest, ACrowdedRingGetsFewerCopiesNeverOverlappingOnes) {
    Scatter& crowd = addScatter(2, 2000);
    create();
    const auto& props = crowd.object().children();
    EXPECT_LT(props.size(), 2000u);
    for (std::size_t i = 0; i < props.size(); ++i)
        for (std::size_t j = i + 1; j < props.size(); ++j)
            ASSERT_GE(glm::distance(props[i]->position(), props[j]->position()), 6.0f - 1e-3f);
}

TEST_F(ScatterTest, TheSameSeedGivesTheSamePropsAndTheGamesDrawsStayTheirOwn) {
    const auto first = addScatter(7, 25).placements();
    const auto again = addScatter(7, 25).placements();
    const auto other = addScatter(8, 25).placements();
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].ground, again[i].ground);
    EXPECT_NE(first.front().ground, other.front().ground);

    MemoryStore bareStore;
    World bare(bareStore);
    bare.engine().resetScene(3);
    // The bare world runs the same scene for the same single frame, but without scatters. Had
    // scattering drawn from the engine's generator, the next draws of the two worlds would almost
    // surely differ.
    bare.engine().runFrame();
    create();
    EXPECT_EQ(world.engine().random().range(1 << 30), bare.engine().random().range(1 << 30));
}

struct FallbackCase {
    const char* name;
    std::vector<float> watched;  // the watched panels' alphas; a negative one is a panel that is gone
    float shown;
};

TEST(FallbackScreen, ShowsWhileEveryWatchedPanelIsHidden) {
    const FallbackCase cases[] = {
        {"all hidden", {0, 0, 0}, 1},
        {"one shown", {0, 1, 0}, 0},
        {"one half faded in", {0.5f, 0, 0}, 0},
        {"one gone, the rest hidden", {-1, 0}, 1},
        {"none watched", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        World world(store);
        Scene& scene = world.engine().resetScene(12);
        Panel& own = scene.createObject({.name = "FinalPanel"}).add<Panel>();
        // The panel starts at the opposite of the expected alpha, 0 where 1 is expected, so a
        // fallback that did nothing would fail each case.
        own.alpha = 1.0f - c.shown;
        auto& fallback = own.object().add<FallbackScreen>();
        for (float alpha : c.watched) {
            SceneObject& o = scene.createObject({.name = "Screen"});
            o.add<Panel>().alpha = std::max(alpha, 0.0f);
            // The panel joins the list before its object is destroyed, so the -1 case leaves an
            // entry whose panel is gone, which must count as hidden.
            fallback.watched.push_back(*o.get<Panel>());
            if (alpha < 0) scene.destroy(o);
        }
        world.engine().runFrames(2);
        EXPECT_EQ(own.alpha, c.shown);
    }
}

}  // namespace
}  // namespace prowl
