// The capture of a prey by the lion: what happens in the frame of the contact, the limp body at
// 0.5 s in the prey's pose of that moment, the prey gone at 1.0 s and the limp body at 5.5 s, all
// in game time; and the contacts that must not count.

#include <algorithm>

#include "tests/prey/PreyFixture.h"

namespace prowl::game::testing {
namespace {

struct Capture : PreyFixture {
    GamePlay& gamePlay = level(5);
    SceneObject& lionObject = lion({30, 0, 0});

    void SetUp() override {
        PreyFixture::SetUp();
        registry(&group("Points", {{0, 0, 40}, {40, 0, 0}}));
        engine.runFrame();  // the level starts; the prey are placed by each test
    }
    // Puts the lion on `spot` and runs the frame of the contact.
    void pounce(Vec3 spot) {
        lionObject.setPosition(spot);
        engine.runFrame();
    }
    bool exists(const std::string& name) const { return scene.findPath(name) != nullptr; }
    std::size_t countNamed(const std::string& name) const {
        return static_cast<std::size_t>(std::count_if(scene.objects().begin(), scene.objects().end(),
                                                      [&](const auto& o) { return o->name() == name; }));
    }
    // Runs frames until `name` comes or goes; returns the frames it took (capped).
    int framesUntil(const std::string& name, bool present, int cap = 600) {
        int frames = 0;
        while (exists(name) != present && frames < cap) {
            engine.runFrame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(Capture, TheCatchTimelineCountsInGameTime) {
    TargetScript& sheep = catchable("Sheep", {0, 0, 0});
    SceneObject& brain = *sheep.AIOwn;
    engine.runFrame();
    pounce({0, 0, 0});
    EXPECT_EQ(gamePlay.TotalEnmyes, 4) << "counted off in the frame of the contact";
    EXPECT_EQ(gamePlay.EnemyesLabel->text, "4");
    EXPECT_TRUE(TargetScript::CaughtEnemy);
    EXPECT_FALSE(brain.activeSelf());
    EXPECT_EQ(log.count(" Enemy Caught"), 1u);

    // The prey moves on after the contact: the limp body takes its pose of the moment it comes.
    engine.runFrames(10);
    sheep.object().setPosition({2, 0, 3});
    sheep.object().setRotation(angleAxis(70, kWorldUp));
    EXPECT_EQ(framesUntil("SheepLimp", true), 20) << "0.5 s after the contact";
    const SceneObject& limp = *scene.findPath("SheepLimp");
    EXPECT_NEAR(glm::distance(limp.position(), Vec3(2, 0, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(limp.heading(), 70.0f, 0.01f);
    EXPECT_TRUE(exists("Sheep")) << "prey and limp body side by side until 1.0 s";

    EXPECT_EQ(framesUntil("Sheep", false), 30) << "the prey goes 1.0 s after the contact";
    EXPECT_EQ(framesUntil("SheepLimp", false), 270) << "the limp body goes 5.5 s after the contact";
    EXPECT_EQ(gamePlay.TotalEnmyes, 4);
    EXPECT_EQ(engine.faultCount(), 0u);
}

TEST_F(Capture, APauseHoldsEveryWait) {
    catchable("Sheep", {0, 0, 0});
    engine.runFrame();
    pounce({0, 0, 0});
    engine.runFrames(12);  // 0.2 s
    engine.setTimeScale(0);
    engine.runFrames(180);  // 3 s of pause
    EXPECT_FALSE(exists("SheepLimp"));
    engine.setTimeScale(1);
    EXPECT_EQ(framesUntil("SheepLimp", true), 18) << "3.5 s after the contact by the wall clock";
    EXPECT_TRUE(exists("Sheep"));
}

TEST_F(Capture, OnlyALionCatchesAndOnlyAnEnemyIsCaught) {
    struct Case {
        const char* what;
        const char* lionTag;
        const char* preyTag;
    };
    for (const Case& k :
         {Case{"a rock rolls in", "Rock", "Enemy"}, Case{"the lion meets a tame sheep", "Player", "Pet"}}) {
        TargetScript& sheep = catchable("Sheep", {0, 0, 0});
        sheep.object().setTag(k.preyTag);
        lionObject.setTag(k.lionTag);
        engine.runFrame();
        pounce({0, 0, 0});
        seconds(2);
        EXPECT_EQ(gamePlay.TotalEnmyes, 5) << k.what;
        EXPECT_FALSE(TargetScript::CaughtEnemy) << k.what;
        EXPECT_TRUE(sheep.AIOwn->activeSelf()) << k.what;
        EXPECT_TRUE(exists("Sheep")) << k.what;
        EXPECT_EQ(log.count(" Enemy Caught"), 0u) << k.what;
        scene.destroy(sheep.object());
        pounce({30, 0, 0});
    }
}

TEST_F(Capture, TwoPreyCaughtInOneFrameCountTwice) {
    catchable("Sheep", {0, 0, 0});
    catchable("Goat", {0.8f, 0, 0});
    engine.runFrame();
    pounce({0.4f, 0, 0});
    EXPECT_EQ(gamePlay.TotalEnmyes, 3);
    EXPECT_TRUE(TargetScript::CaughtEnemy);
    EXPECT_EQ(log.count(" Enemy Caught"), 2u);
    seconds(0.5);
    EXPECT_TRUE(exists("SheepLimp"));
    EXPECT_TRUE(exists("GoatLimp"));
}

TEST_F(Capture, APreyCountsOnceWhateverTouchesItAgainBeforeItGoes) {
    catchable("Sheep", {0, 0, 0});
    // The lion's second collider, tagged "Player" too, on a child object.
    SceneObject& paw =
        scene.createObject({.name = "Paw", .tag = "Player", .position = {0, 0, 0.3f}, .parent = &lionObject});
    paw.add<Collider>(ColliderDef{.radius = 0.3f});
    engine.runFrame();
    pounce({0, 0, 0});
    pounce({30, 0, 0});
    pounce({0, 0, 0});  // out and back in within the second
    seconds(1);
    EXPECT_EQ(gamePlay.TotalEnmyes, 4);
    EXPECT_EQ(log.count(" Enemy Caught"), 1u);
    EXPECT_EQ(countNamed("SheepLimp"), 1u) << "one limp body";
}

TEST_F(Capture, LeavingTheLevelDropsTheLimpBodyButNotTheFlag) {
    catchable("Sheep", {0, 0, 0});
    engine.runFrame();
    pounce({0, 0, 0});
    Scene& next = engine.resetScene(4);
    seconds(1);
    EXPECT_TRUE(TargetScript::CaughtEnemy) << "the next level's lion starts with a bite";
    EXPECT_EQ(next.findPath("SheepLimp"), nullptr);
    EXPECT_EQ(engine.faultCount(), 0u);
}

TEST_F(Capture, WithoutALevelControllerTheCatchStopsThereAndSaysSo) {
    expectFaults(1);  // the catch without a level controller
    gamePlay.object().setActive(false);
    TargetScript& sheep = catchable("Sheep", {0, 0, 0});
    engine.runFrame();
    pounce({0, 0, 0});
    EXPECT_TRUE(TargetScript::CaughtEnemy) << "what came before the missing controller is done";
    EXPECT_FALSE(sheep.AIOwn->activeSelf());
    EXPECT_EQ(log.count(" Enemy Caught"), 0u) << "and what comes after is not";
    EXPECT_EQ(log.countContaining("UICamera"), 1u);
    seconds(1);
    EXPECT_TRUE(exists("SheepLimp"));
    EXPECT_FALSE(exists("Sheep"));
}

}  // namespace
}  // namespace prowl::game::testing
