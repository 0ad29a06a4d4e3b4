// The level controller: the level's set-up, hunger, feeding, the loss and the win with its record.

#include <prowl/BuildSettings.h>

#include "game/frontend/MainMenu.h"
#include "game/shared/ProgressKeys.h"
#include "tests/levelplay/LevelScene.h"

using namespace prowl;
using namespace prowl::game;
using namespace prowl::game::testing;

namespace {

using GamePlayTest = LevelTest;

}  // namespace

TEST_F(GamePlayTest, EachLevelStartsWithItsCountAndHint) {
    struct Row {
        int level;
        int count;
        const char* hint;
    };
    const Row rows[] = {
        {1, 1, "Caught 1 Target For Lion best Feed !"},
        {2, 2, "Caught 2 Sheeps For Lion best Feed !"},
        {3, 3, "Caught 3 Goat For Lion best Feed !"},
        {4, 4, "Caught 4 Stag For Lion best Feed !"},
        {5, 4, "Caught 4 Humans For Lion best Feed !"},
        {6, 5, "Caught 5 Sheeps For Lion best Feed !"},
        {7, 5, "Caught 5 Goat For Lion best Feed !"},
        {8, 5, "Caught 5 Stag For Lion best Feed !"},
        {9, 6, "Caught 6 Different Targets For Lion best Feed !"},
        {10, 7, "Caught 7 Different Targets For Lion best Feed !"},
        {11, 8, "Caught 8 Different Targets For Lion best Feed !"},
        {12, 10, "Caught 10 Different Targets For Lion best Feed !"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        // Each row opens its level afresh, and a single frame is enough for the controller to set
        // the count and write both labels.
        open(row.level);
        engine().runFrame();
        EXPECT_EQ(gamePlay().TotalEnmyes, row.count);
        EXPECT_EQ(level->counter->text, std::to_string(row.count));
        EXPECT_EQ(level->hint->text, row.hint);
    }
}

TEST_F(GamePlayTest, SceneStartSetsTheLevelUp) {
    // The hunger value is static and outlives a scene, so the start of a level has to refill it.
    GamePlay::palyerhealth = -4.0f;  // left from a lost level
    open(3);
    // The time scale and both end flags are spoilt after opening and before the first frame, so
    // only the controller's own start can put them right.
    engine().setTimeScale(0.0f);
    gamePlay().LevelFailed = true;
    gamePlay().LevelComplete = true;
    engine().runFrame();

    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    // The tolerance leaves room for hunger in the first frame: at 60 frames a second, 0.05 a
    // second takes about 0.0008.
    EXPECT_NEAR(GamePlay::palyerhealth, 10.0f, 0.001f);
    EXPECT_FALSE(gamePlay().LevelFailed);
    EXPECT_FALSE(gamePlay().LevelComplete);
    EXPECT_TRUE(level->minimap.activeSelf());
    EXPECT_EQ(level->screens(), kInPlay);
    EXPECT_TRUE(gamePlay().ShowHintPanel);
    EXPECT_FLOAT_EQ(level->alpha(kHintPanel), 1.0f) << "the first frame shows the hint";

    ASSERT_EQ(world->ads().calls().size(), 1u);
    const auto& request = world->ads().calls()[0];
    EXPECT_EQ(request.name, "loadInterstitial");
    EXPECT_EQ(request.arguments, (std::vector<std::string>{settings::kInterstitialAdUnitId, "", ""}));
}

TEST_F(GamePlayTest, TheModeChoosesTheSkin) {
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        MainMenu::selectLiontexture = mode;
        open(1);
        engine().runFrame();
        // Mode 0 shows one child model and modes 1 to 3 share the other, while the mode itself is
        // the index into the four skins.
        EXPECT_EQ(level->childLion.activeSelf(), mode == 0);
        EXPECT_EQ(level->childLioness.activeSelf(), mode != 0);
        EXPECT_EQ(level->skin->mainTexture().get(), level->skins[static_cast<std::size_t>(mode)].get());
    }
}

TEST_F(GamePlayTest, AModeOutsideTheFourKeepsTheScenesSkinAndNeverWins) {
    MainMenu::selectLiontexture = 4;
    open(1);
    engine().runFrame();
    EXPECT_TRUE(level->childLion.activeSelf());
    EXPECT_FALSE(level->childLioness.activeSelf());
    EXPECT_EQ(level->skin->mainTexture().get(), nullptr);

    // Level 1 asks for one catch, so the count is now 0. Four seconds is also longer than the 3
    // second wait before a success screen, so a late win would show up too.
    catchPrey();
    runSeconds(4.0);
    EXPECT_FALSE(gamePlay().LevelComplete);
    EXPECT_TRUE(store.entries().empty());
}

TEST_F(GamePlayTest, ASceneOutsideTheLevelsKeepsItsCountAndHasNoWinButStillStarves) {
    open(13);
    level->hint->text = "the scene's own hint";
    // A count of 0 would win any of the twelve levels, which makes the missing win below a matter
    // of the scene number alone.
    gamePlay().TotalEnmyes = 0;
    engine().runFrame();
    EXPECT_EQ(level->hint->text, "the scene's own hint");
    EXPECT_EQ(level->counter->text, "0");
    runSeconds(5.0);
    EXPECT_FALSE(gamePlay().LevelComplete) << "no win rule outside the levels";

    // At 0.05 a second this is gone in 0.02 s, and the failed screen follows 3 s later, so 3.5 s
    // covers both.
    GamePlay::palyerhealth = 0.001f;
    runSeconds(3.5);
    EXPECT_EQ(level->screens(), kFailed);
}

TEST_F(GamePlayTest, AnUnfedLionStarvesAfter200SecondsAndTheFailedScreenFollows3SecondsLater) {
    // Two frame lengths show that hunger follows game time and not the number of frames.
    for (double frameSeconds : {1.0 / 60.0, 1.0 / 30.0}) {
        SCOPED_TRACE("frame of " + std::to_string(frameSeconds) + " s");
        open(2, frameSeconds);
        engine().runFrame();
        // The first frame already drains hunger, so the clock is set back by one frame. A full 10
        // at 0.05 a second then lasts 200 s.
        const double start = gameTime() - frameSeconds;

        const double starved = runUntil([] { return GamePlay::palyerhealth < 0.0f; }, 210.0);
        EXPECT_NEAR(starved - start, 200.0, 0.5);
        EXPECT_NEAR(level->bar->fillAmount(), 0.0f, 1e-6f);
        EXPECT_TRUE(gamePlay().LevelFailed);
        EXPECT_TRUE(level->orbit->enabled());
        EXPECT_FALSE(level->follow->enabled());
        EXPECT_EQ(level->screens(), kInPlay) << "the in-play screen stays while the camera circles";

        const double failed = runUntil([&] { return level->alpha("LaveledFailed") == 1.0f; }, 4.0);
        EXPECT_NEAR(failed - starved, 3.0, 1e-4);
        EXPECT_EQ(level->screens(), kFailed);
        EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
        EXPECT_TRUE(level->muted());
        EXPECT_FALSE(level->minimap.activeSelf());
        EXPECT_EQ(level->animation->currentName(), "die");
    }
}

TEST_F(GamePlayTest, ABiteFeedsEveryFrameEvenWhileTimeStandsStill) {
    struct Case {
        double frameSeconds;
        float timeScale;
    };
    for (const Case& c : {Case{1.0 / 60.0, 1.0f}, Case{1.0 / 30.0, 1.0f}, Case{1.0 / 60.0, 0.0f}}) {
        SCOPED_TRACE("frame of " + std::to_string(c.frameSeconds) + " s at time scale " +
                     std::to_string(c.timeScale));
        open(4, c.frameSeconds);
        engine().runFrame();
        GamePlay::palyerhealth = 5.0f;
        // Feeding depends on what the bar last showed, so it must first drop from full to half
        // before the bite begins.
        engine().runFrame();  // the bar shows the hunger of this frame
        TargetScript::CaughtEnemy = true;
        engine().setTimeScale(c.timeScale);
        const float before = GamePlay::palyerhealth;
        engine().runFrame();
        const float dt = static_cast<float>(c.frameSeconds) * c.timeScale;
        // The gain of 0.1 is per frame, while the two losses scale with game time. A 1/60 s frame
        // gives 0.1 - 0.0008 - 0.0083 = 0.0908, a 1/30 s frame gives 0.0817, and a frame at time
        // scale 0 gives the whole 0.1.
        EXPECT_NEAR(GamePlay::palyerhealth - before, 0.1f - dt * 0.05f - dt * 0.5f, 1e-5f);
    }
}

TEST_F(GamePlayTest, FeedingStopsOnceTheBarShowedFull) {
    open(4);
    engine().runFrame();
    GamePlay::palyerhealth = 9.0f;
    engine().runFrame();
    TargetScript::CaughtEnemy = true;
    engine().setTimeScale(0.0f);  // keeps the flag up: the lion's end of bite waits for game time
    engine().runFrames(100);
    EXPECT_GE(GamePlay::palyerhealth, 10.0f);
    // Hunger starts just under 9 and rises 0.1 a frame, so ten frames end just short of 10 and the
    // eleventh passes it by less than 0.1. Without the stop, 100 frames would reach about 19.
    EXPECT_LT(GamePlay::palyerhealth, 10.1f);
    EXPECT_FLOAT_EQ(level->bar->fillAmount(), 1.0f);
}

TEST_F(GamePlayTest, OneCatchIsWorthLessAtALowerFrameRate) {
    open(6, 1.0 / 30.0);
    engine().runFrame();
    GamePlay::palyerhealth = 3.0f;
    engine().runFrame();
    const float before = GamePlay::palyerhealth;
    catchPrey();
    runUntil([] { return !TargetScript::CaughtEnemy; }, 3.0);
    // A 1/30 s frame feeds 0.0817 net, so 4.9 is about 60 frames, or 2 s of biting. The same 2 s
    // at 60 frames a second would feed about 120 * 0.0908 = 10.9 if the bar never filled.
    EXPECT_NEAR(GamePlay::palyerhealth - before, 4.9f, 0.15f);
}

TEST_F(GamePlayTest, TheWinComesOnTheFrameAfterTheLastCatchAndIsRecorded) {
    MainMenu::selectLiontexture = 1;
    open(7);
    engine().runFrame();
    // Level 7 starts with five, so four decrements leave one and the next frame must not win.
    for (int i = 0; i < 4; ++i) press(gamePlay(), "EnemyDeadDecrement");
    engine().runFrame();
    EXPECT_FALSE(gamePlay().LevelComplete);

    catchPrey();
    EXPECT_EQ(level->counter->text, "0");
    EXPECT_EQ(store.get("PPNinteen"), 0) << "nothing is recorded before the next frame";
    engine().runFrame();
    const double won = gameTime();
    EXPECT_EQ(store.get("PPNinteen"), 19);
    EXPECT_TRUE(gamePlay().LevelComplete);
    EXPECT_TRUE(gamePlay().pending("waitForLevelSuccessfull"));
    EXPECT_TRUE(level->follow->enabled()) << "the camera switch waits for the next frame";

    engine().runFrame();
    EXPECT_TRUE(level->orbit->enabled());
    EXPECT_FALSE(level->follow->enabled());
    EXPECT_FALSE(level->joystickObject.activeSelf());

    // The wait is measured from the frame that noticed the win, not from the catch one frame
    // earlier.
    const double shown = runUntil([&] { return level->alpha("LaveledSuccess") == 1.0f; }, 3.5);
    EXPECT_NEAR(shown - won, 3.0, 1e-4);
    EXPECT_EQ(level->screens(), kSuccess);
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
    EXPECT_TRUE(level->muted());
    EXPECT_FALSE(level->minimap.activeSelf());
    EXPECT_FALSE(level->orbit->enabled());

    // The camera-end wait started a frame later and never completes: the switch runs on, still.
    const Vec3 camera = level->camera.position();
    // Time scale is 0 from here on, so these frames can enable the orbit camera again but cannot
    // move it, which is why its position is compared with the one saved above.
    engine().runFrames(10);
    EXPECT_TRUE(gamePlay().LevelComplete);
    EXPECT_TRUE(level->orbit->enabled());
    EXPECT_EQ(level->camera.position(), camera);
    EXPECT_EQ(level->screens(), kSuccess);
    EXPECT_EQ(store.entries().size(), 1u) << "no other slot is touched";
}

TEST_F(GamePlayTest, AWinWritesTheSlotUnlessItHoldsTheWinAlready) {
    struct Case {
        int storedBefore;
        int storedAfter;
    };
    // 9 is no win of slot 3 (a hand edit): the win replaces it.
    for (const Case& c : {Case{0, 3}, Case{2, 3}, Case{3, 3}, Case{9, 3}}) {
        SCOPED_TRACE("stored " + std::to_string(c.storedBefore));
        store.set("PPThree", c.storedBefore);
        open(3);
        engine().runFrame();
        // Setting the count directly reaches the win without a catch. The one second run stays
        // short of the 3 s wait, so only the record is tested.
        gamePlay().TotalEnmyes = 0;
        runSeconds(1.0);
        EXPECT_EQ(store.get("PPThree"), c.storedAfter);
    }
}

TEST_F(GamePlayTest, TheLastCatchFeedsBeforeHungerIsTested) {
    open(1);
    engine().runFrame();
    GamePlay::palyerhealth = 0.0005f;  // one more frame of drain would starve the lion
    catchPrey();
    // The bite's share of about 0.09 must be added before the starvation test. In the other order
    // the level would be lost on the very frame that wins it.
    engine().runFrame();
    EXPECT_GT(GamePlay::palyerhealth, 0.0f);
    EXPECT_FALSE(gamePlay().LevelFailed);
    EXPECT_TRUE(gamePlay().LevelComplete);
    EXPECT_EQ(store.get("PPOne"), 1);
}

TEST_F(GamePlayTest, TwoCatchesInOneFrameWithOneLeftStillWin) {
    open(1);
    engine().runFrame();
    catchPrey();
    catchPrey();
    // The count goes 1, 0, -1 before the controller looks at it, so a win test for exactly 0 would
    // miss this.
    engine().runFrame();
    EXPECT_EQ(level->counter->text, "-1");
    EXPECT_TRUE(gamePlay().LevelComplete);
    EXPECT_EQ(store.get("PPOne"), 1);
}

TEST_F(GamePlayTest, WhenBothEndsArePendingTheFirstToCompleteDecidesTheScreen) {
    open(2);
    engine().runFrame();
    // Less than one frame of hunger is left, so the next frame starts the wait for the failed
    // screen.
    GamePlay::palyerhealth = 0.0001f;
    engine().runFrame();
    ASSERT_TRUE(gamePlay().pending("waitForLevelFailed"));

    runSeconds(1.0);
    // Level 2 needs two catches: this call takes off the first without feeding, and catchPrey
    // brings the second along with its bite.
    press(gamePlay(), "EnemyDeadDecrement");
    catchPrey();
    engine().runFrame();  // the bite feeds hunger back above 0 and the count is 0
    EXPECT_GT(GamePlay::palyerhealth, 0.0f);
    EXPECT_TRUE(gamePlay().pending("waitForLevelFailed"));
    EXPECT_TRUE(gamePlay().pending("waitForLevelSuccessfull"));
    EXPECT_EQ(store.get("PPTwo"), 2) << "the win is recorded at once";

    // The loss began about 1 s earlier, so its 3 s end inside this run. The win's wait would end
    // about a second later, but the failed screen stops game time first.
    runSeconds(2.5);
    EXPECT_EQ(level->screens(), kFailed);
    runSeconds(5.0);
    EXPECT_EQ(level->screens(), kFailed) << "the success step never comes once time stands still";
}

TEST_F(GamePlayTest, ACatchIsCountedAndShownAtOnce) {
    open(5);
    engine().runFrame();
    EXPECT_EQ(level->counter->text, "4");
    // No frame runs between this call and the checks, so the label has to be written by the
    // handler itself.
    press(gamePlay(), "EnemyDeadDecrement");
    EXPECT_EQ(gamePlay().TotalEnmyes, 3);
    EXPECT_EQ(level->counter->text, "3");
}

TEST_F(GamePlayTest, AMissingJoystickStopsTheCameraSwitchAfterTheCameras) {
    expectFaults(1);  // the camera switch without a joystick
    open(1);
    engine().runFrame();
    LogCapture log(engine().log());
    gamePlay().ETJoyStick = level->camera;  // an object without a joystick
    // The handler switches the cameras before it needs the joystick. The fault therefore leaves
    // the cameras switched and the animation untouched, and the call reports false.
    EXPECT_FALSE(engine().invokeHandler(gamePlay(), "CamerarotateFunction"));
    EXPECT_TRUE(level->orbit->enabled());
    EXPECT_FALSE(level->follow->enabled());
    EXPECT_NE(level->animation->currentName(), "die") << "the steps after the fault do not run";
    EXPECT_EQ(log.countContaining("has no Joystick"), 1u);
}
