// Both prey controllers: the draw from RunningPoints, the arrival test, the run/walk look with its
// log line on every frame, the "Player" trigger flag, and content a prey cannot roam without.

#include <map>

#include "tests/prey/PreyFixture.h"

namespace prowl::game::testing {
namespace {

// Fixture for the typed tests, each of which runs once for either controller class. With the rig
// disabled, nothing but the controller and the test itself should touch the AI's working memory,
// so a test can write "run" and read "TargetRun" to see what the controller did.
template <class Controller>
class PreyControllers : public PreyFixture {
  protected:
    // A prey whose AI stands still (its rig is disabled), so only the controller acts.
    Controller& standingPrey(Vec3 at = {0, 0, 0}) {
        // The base class depends on nothing here, but Controller makes this class a template, so
        // in the typed tests inherited members are reached through this->, and a member template
        // called on a dependent type needs the word template before its name.
        Controller& c = this->template prey<Controller>("Sheep", at);
        c.object().template getInChildren<AIRig>()->setEnabled(false);
        return c;
    }
    // Null until a waypoint has been drawn, or after a test has cleared the item.
    SceneObject* target(const Controller& c) { return this->memoryOf(c).getObject("TargetRun").get(); }
};

using ControllerClasses = ::testing::Types<RandomTargetSelection, RandomTargetSelectionAnimal>;
TYPED_TEST_SUITE(PreyControllers, ControllerClasses);

TYPED_TEST(PreyControllers, DrawsEveryWaypointOfRunningPointsAlikeAndNothingElse) {
    // All four waypoints are within reach, so the prey draws again after every frame.
    SceneObject& points = this->group("Points", {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}});
    SceneObject& animals = this->group("Animals", {{0, 0, 0.5f}, {0.5f, 0, 0}});
    Refrences& r = this->registry(&points, &animals);
    auto& c = this->standingPrey();
    std::map<const SceneObject*, int> drawn;
    // 400 draws over four waypoints average 100 each. The standard deviation is about 8.7, so the
    // 60 to 140 band leaves more than four of them on either side. A frame without a target would
    // add a null key and make the map's size five.
    for (int frame = 0; frame < 400; ++frame) {
        this->engine.runFrame();
        ++drawn[this->target(c)];
    }
    ASSERT_EQ(drawn.size(), 4u) << "only RunningPoints, never AnimalRunningPoints";
    for (const auto& point : r.RunningPoints) {
        EXPECT_GT(drawn[point.get()], 60) << point->name();
        EXPECT_LT(drawn[point.get()], 140) << point->name();
    }
    EXPECT_EQ(this->engine.faultCount(), 0u);
}

TYPED_TEST(PreyControllers, ArrivesNearerThanFiveUnitsHeightIncludedAndDrawsInTheSameFrame) {
    struct Case {
        Vec3 waypoint;
        bool drawsAgain;
    };
    // Pairs on either side of the limit. {3, 4, 0} is exactly 5 away and does not count, while {3,
    // 3.99, 0} is about 4.99 away and does. Measured on the ground alone both would be 3 away, so
    // the third row fails if height is ignored.
    const Case cases[] = {
        {{0, 0, 5}, false}, {{0, 0, 4.99f}, true}, {{3, 4, 0}, false}, {{3, 3.99f, 0}, true}};
    for (const Case& k : cases) {
        Scene& level = this->engine.resetScene(3);
        SceneObject& points = level.createObject({.name = "Points"});
        level.createObject({.name = "Only", .position = k.waypoint, .parent = &points});
        auto& r = level.createObject({.name = "Refrences"}).add<Refrences>();
        r.RunningPointsParent = points;
        SceneObject& o = level.createObject({.name = "Prey"});
        auto& c = o.add<TypeParam>();
        giveGaits(c);
        auto& rig = level.createObject({.name = "AI", .parent = &o}).add<AIRig>();
        rig.setEnabled(false);
        // The first draw happens here whatever the distance, so it must be over before the item is
        // cleared below.
        this->engine.runFrame();
        // A single waypoint: each draw writes it again, so clearing the item shows every draw.
        for (int frame = 0; frame < 3; ++frame) {
            rig.ai().memory().setObject("TargetRun", nullptr);
            this->engine.runFrame();
            EXPECT_EQ(static_cast<bool>(rig.ai().memory().getObject("TargetRun")), k.drawsAgain)
                << "waypoint at " << k.waypoint.x << "," << k.waypoint.y << "," << k.waypoint.z;
        }
    }
}

TYPED_TEST(PreyControllers, ShowsTheAisRunItemOnEveryFrameAndLeavesARunningGaitAlone) {
    this->registry(&this->group("Points", {{0, 0, 40}}));
    auto& c = this->standingPrey();
    for (int frame = 0; frame < 5; ++frame) {
        this->engine.runFrame();
        // Five steps of 0.1 s bring the gait to about 0.5 s if it is left running. Starting it
        // anew on every frame would leave about 0.1 s, under the 0.4 s bound.
        advanceGait(c, 0.1f);
    }
    EXPECT_EQ(this->log.count("run=false"), 5u) << "\"run\" never set reads as walking";
    EXPECT_EQ(this->log.count("run=true"), 0u);
    EXPECT_EQ(gaitShown(c), "walk");
    EXPECT_EQ(gaitStarts(c), 1) << "asking for the walk again leaves it running";
    EXPECT_GE(gaitElapsed(c), 0.4f - 1e-5f);

    this->memoryOf(c).setBool("run", true);
    // Half a second is 30 frames at 60 a second, hence 30 log lines but a single further gait
    // start.
    this->seconds(0.5);
    EXPECT_EQ(this->log.count("run=true"), 30u);
    EXPECT_EQ(gaitShown(c), "Run");
    EXPECT_EQ(gaitStarts(c), 2);

    c.object().children().front()->setActive(false);  // as at a catch: the AI is off
    this->engine.runFrame();
    EXPECT_EQ(this->log.count("run=true"), 31u) << "it reads the switched-off AI's memory";
}

TYPED_TEST(PreyControllers, TheTriggerFlagFollowsObjectsTaggedPlayerOnly) {
    this->registry(&this->group("Points", {{0, 0, 40}}));
    auto& c = this->standingPrey();
    SceneObject& rock = this->lion({20, 0, 0}, "Rock");
    SceneObject& lion = this->lion({30, 0, 0});
    SceneObject& lioness = this->lion({40, 0, 0});
    struct Move {
        SceneObject* who;
        Vec3 to;
        bool flag;
    };
    // In the fifth move the first lion leaves while the lioness is still inside, and the flag
    // drops all the same: it is a plain flag, not a count of those present. The order of the rows
    // matters, since each starts from where the last left everyone.
    const Move moves[] = {{&rock, {0, 0, 0}, false},  {&rock, {20, 0, 0}, false},
                          {&lion, {0, 0, 0}, true},   {&lioness, {0, 0, 0.5f}, true},
                          {&lion, {30, 0, 0}, false}, {&lioness, {40, 0, 0}, false}};
    for (const Move& m : moves) {
        m.who->setPosition(m.to);
        this->engine.runFrame();
        EXPECT_EQ(c.DontRunChildTrigger, m.flag) << m.who->name() << " to x " << m.to.x;
    }
}

// Content a prey cannot roam without: one line per prey, no fault, and the prey stands.
TYPED_TEST(PreyControllers, ContentItCannotRoamWithoutIsReportedOncePerPreyAndItStands) {
    struct Case {
        const char* missing;
        bool registry;
        bool waypoints;
        bool rig;
        bool rigSwitchedOff;
    };
    // The last row has a rig, but on an AI object inactive from the start, and it is reported like
    // a missing one. This differs from an AI switched off after the start, whose memory is still
    // read.
    const Case cases[] = {{"no active Refrences", false, true, true, false},
                          {"RunningPoints is empty", true, false, true, false},
                          {"no AIRig", true, true, false, false},
                          {"no AIRig", true, true, true, true}};
    for (const Case& k : cases) {
        Scene& level = this->engine.resetScene(3);
        // The same log serves every case, so it is emptied to make the counts below belong to this
        // case alone.
        this->log.clear();
        if (k.registry) {
            SceneObject& points = level.createObject({.name = "Points"});
            if (k.waypoints) level.createObject({.name = "P", .position = {0, 0, 40}, .parent = &points});
            level.createObject({.name = "Refrences"}).add<Refrences>().RunningPointsParent = points;
        }
        std::vector<SceneObject*> herd;
        for (int i = 0; i < 2; ++i) {
            SceneObject& o =
                level.createObject({.name = "Sheep", .position = {static_cast<float>(i) * 3, 0, 0}});
            giveGaits(o.add<TypeParam>());
            SceneObject& brain =
                level.createObject({.name = "AI", .active = !k.rigSwitchedOff, .parent = &o});
            // The rig stays enabled here, unlike in standingPrey, so a prey that stands does so
            // for want of a target.
            if (k.rig) brain.add<AIRig>();
            herd.push_back(&o);
        }
        this->seconds(1);
        EXPECT_EQ(this->log.countContaining(k.missing), 2u) << k.missing << ": one line for each prey";
        // Two prey for 60 frames give 120 lines: the run/walk look goes on even when roaming
        // cannot.
        EXPECT_EQ(this->log.count("run=false"), 120u) << k.missing;
        EXPECT_EQ(this->engine.faultCount(), 0u) << k.missing;
        for (SceneObject* o : herd) {
            // The waypoint lies 40 units along z, so a step toward it would show in this
            // coordinate.
            EXPECT_EQ(o->position().z, 0.0f) << k.missing << ": the prey stands";
            if (auto* rig = o->getInChildren<AIRig>(true)) {
                EXPECT_FALSE(rig->ai().memory().has("TargetRun")) << k.missing;
            }
        }
    }
}

class AnimalGait : public PreyFixture {};

// The clips' prey shows its gait on the Animation its object has: with none, each frame's step
// is a fault of the content, and one put on later shows the gait from the next frame on.
TEST_F(AnimalGait, ShowsOnAnAnimationPutOnAfterTheStart) {
    registry(&group("Points", {{0, 0, 40}}));
    // Built by hand because the fixture's prey() calls giveGaits, which would add the missing
    // Animation.
    SceneObject& goat = scene.createObject({.name = "Goat", .tag = "Enemy"});
    auto& c = goat.add<RandomTargetSelectionAnimal>();
    c.Run = clipNamed("Run");
    c.walk = clipNamed("walk");
    scene.createObject({.name = "AI", .parent = &goat}).add<AIRig>().setEnabled(false);
    engine.runFrames(3);
    EXPECT_EQ(engine.faultCount(), 3u) << "one a frame";
    auto& animation = goat.add<Animation>();
    animation.clips = {c.Run, c.walk};
    engine.runFrames(2);
    EXPECT_EQ(animation.currentName(), "walk");
    EXPECT_EQ(engine.faultCount(), 3u);
    // Announces the three faults to the check made in TearDown.
    expectFaults(3);
}

}  // namespace
}  // namespace prowl::game::testing
