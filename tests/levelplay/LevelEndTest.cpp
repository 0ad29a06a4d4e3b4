// The level's end, the pause, the hint and the buttons of the level's screens, each called by its
// name as a button calls it.

#include <prowl/BuildSettings.h>

#include "game/frontend/MainMenu.h"
#include "tests/levelplay/LevelScene.h"

using namespace prowl;
using namespace prowl::game;
using namespace prowl::game::testing;

namespace {

using LevelEndTest = LevelTest;

}  // namespace

// The hint's four seconds are split around a pause: 2 s in play, ten seconds of frames with time
// stopped, then the remaining 2 s.
TEST_F(LevelEndTest, TheHintShowsForFourSecondsOfGameTimeAndAPauseHoldsIt) {
    open(1);
    engine().runFrame();
    EXPECT_FLOAT_EQ(level->alpha(kHintPanel), 1.0f);
    runSeconds(2.0);
    press(gamePlay(), "PauseButton");
    // runSeconds counts frames by their length, not by game time, so 600 frames of 1/60 s still
    // run here while the time scale is 0.
    runSeconds(10.0);
    EXPECT_FLOAT_EQ(level->alpha(kHintPanel), 1.0f) << "the hint waits while time stands still";
    EXPECT_EQ(level->screens(), kPaused);

    press(gamePlay(), "ResumeButton");
    const double resumed = gameTime();
    // runUntil returns game time, so the 2.0 s below leaves the pause out. The limit of 3 s gives
    // a second of slack before the wait itself fails.
    const double hidden = runUntil([&] { return level->alpha(kHintPanel) == 0.0f; }, 3.0);
    EXPECT_NEAR(hidden - resumed, 2.0, 0.05);
    EXPECT_FALSE(gamePlay().ShowHintPanel);
    EXPECT_EQ(level->screens(), kInPlay);
}

TEST_F(LevelEndTest, PauseAndResumeStopAndRestartTheLevel) {
    open(2);
    engine().runFrame();
    level->joystick->vertical.enabled = false;  // the axes are the lion's business, not the pause's
    press(gamePlay(), "PauseButton");
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
    EXPECT_TRUE(level->muted());
    EXPECT_FALSE(level->joystickObject.activeSelf());
    EXPECT_EQ(level->screens(), kPaused);
    EXPECT_FALSE(level->minimap.activeSelf());

    // Taken after the pause has begun, so the half second of frames that follows must leave the
    // value exactly as it is.
    const float hunger = GamePlay::palyerhealth;
    engine().runFrames(30);
    EXPECT_FLOAT_EQ(GamePlay::palyerhealth, hunger) << "no drain while paused";

    press(gamePlay(), "ResumeButton");
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    EXPECT_FALSE(level->muted());
    EXPECT_TRUE(level->joystickObject.activeSelf());
    EXPECT_EQ(level->screens(), kInPlay);
    // LevelScene creates the minimap inactive, so finding it active shows that the level itself
    // switched it on.
    EXPECT_TRUE(level->minimap.activeSelf());
    // The axis was switched off before the pause. Finding it still off shows that resuming
    // activates the joystick object without touching its axes.
    EXPECT_FALSE(level->joystick->vertical.enabled);
}

TEST_F(LevelEndTest, TheSoundSwitchIsStoredAndHoldsThroughPauseRestartAndTheNextLevel) {
    open(2);
    // LevelScene has no sound buttons, so the test adds them. They must be assigned before the
    // first frame, because the level's start step decides there which of the two is shown.
    SceneObject& offButton = level->scene.createObject({.name = "SoundOffButton"});
    SceneObject& onButton = level->scene.createObject({.name = "SoundOnButton"});
    gamePlay().SoundOffButton = offButton;
    gamePlay().SoundOnButton = onButton;
    engine().runFrame();
    EXPECT_FALSE(level->muted());
    EXPECT_TRUE(offButton.activeSelf() && !onButton.activeSelf()) << "sound on: the switch offers SoundOff";

    press(gamePlay(), "SoundOff");
    EXPECT_TRUE(level->muted());
    EXPECT_TRUE(!offButton.activeSelf() && onButton.activeSelf()) << "one button, showing the state";
    EXPECT_EQ(store.find("OptSound"), 0);
    press(gamePlay(), "PauseButton");
    press(gamePlay(), "ResumeButton");
    EXPECT_TRUE(level->muted()) << "resuming keeps the player's switch";

    // The handler only requests the load; the next frame builds a new LevelScene and replaces
    // `level`. offButton and onButton belong to the old scene and must not be used after that. The
    // new GamePlay has neither button assigned, so SoundOn also has to work without them.
    press(gamePlay(), "RestartButton");
    engine().runFrame();
    EXPECT_TRUE(level->muted()) << "a restart starts silent";
    press(gamePlay(), "SoundOn");
    EXPECT_FALSE(level->muted());
    press(gamePlay(), "PauseButton");
    EXPECT_TRUE(level->muted()) << "the pause still silences the level";
    EXPECT_EQ(store.find("OptSound"), 1) << "the pause's silence is not the player's choice";
}

TEST_F(LevelEndTest, APauseDuringALossDelaysTheFailedScreen) {
    open(3);
    engine().runFrame();
    // Just above zero, so the ordinary drain starves the lion within a few frames. It is set after
    // the first frame because loading a level fills the value again.
    GamePlay::palyerhealth = 0.0001f;
    const double starved = runUntil([] { return GamePlay::palyerhealth < 0.0f; }, 1.0);
    // One second of the three-second wait passes before the pause, which leaves two for after the
    // resume.
    runSeconds(1.0);
    press(gamePlay(), "PauseButton");
    runSeconds(10.0);
    EXPECT_EQ(level->screens(), kPaused);

    press(gamePlay(), "ResumeButton");
    EXPECT_EQ(level->screens(), kInPlay);
    const double failed = runUntil([&] { return level->alpha("LaveledFailed") == 1.0f; }, 3.0);
    // Both times are game time: 1 s before the pause, none during it and 2 s after it make 3 s.
    EXPECT_NEAR(failed - starved, 3.0, 0.05) << "the wait goes on where it stood";
    EXPECT_EQ(level->screens(), kFailed);
}

TEST_F(LevelEndTest, TheEndCirclesTheCameraThenStopsEverything) {
    open(4);
    engine().runFrame();
    GamePlay::palyerhealth = 0.0001f;
    engine().runFrames(2);
    // LevelScene starts with the follow camera enabled and the orbit disabled, so this pair of
    // checks proves that the end swapped them.
    EXPECT_TRUE(level->orbit->enabled());
    EXPECT_FALSE(level->follow->enabled());
    EXPECT_FALSE(level->joystick->vertical.enabled);
    EXPECT_FALSE(level->joystick->horizontal.enabled);
    EXPECT_FALSE(level->joystickObject.activeSelf());
    EXPECT_EQ(level->animation->currentName(), "die");

    runSeconds(3.0);
    EXPECT_EQ(level->screens(), kFailed);
    EXPECT_FALSE(gamePlay().LevelComplete);

    // Hunger stays below 0: the rules keep firing but nothing visible changes any more.
    const Vec3 camera = level->camera.position();
    engine().runFrames(60);
    EXPECT_EQ(level->screens(), kFailed);
    EXPECT_TRUE(gamePlay().LevelFailed);
    EXPECT_TRUE(level->orbit->enabled());
    // Exact equality is meant: with no game time passing, the camera may not move even by a
    // rounding step.
    EXPECT_EQ(level->camera.position(), camera) << "the orbit stands still with time";
}

TEST_F(LevelEndTest, DieIsRequestedOnceAndTheBiteReplacesIt) {
    open(1);
    engine().runFrame();
    // One catch is enough to win level 1. The raised CaughtEnemy flag then keeps the bite in front
    // of the die clip until the test lowers it.
    catchPrey();
    engine().runFrame();  // the win is found
    EXPECT_EQ(level->animation->currentName(), "bite");
    TargetScript::CaughtEnemy = false;
    engine().runFrame();  // the camera switch plays Die
    EXPECT_EQ(level->animation->currentName(), "die");
    // The count catches a repeated request that the clip's name alone could miss. From n starts,
    // the bite makes n + 1 and idle n + 2; a second die would make n + 3.
    const int starts = level->animation->starts();
    TargetScript::CaughtEnemy = true;
    engine().runFrame();
    EXPECT_EQ(level->animation->currentName(), "bite");
    TargetScript::CaughtEnemy = false;
    runSeconds(3.0);
    EXPECT_NE(level->animation->currentName(), "die");
    EXPECT_EQ(level->animation->starts(), starts + 2) << "bite, then idle at the end of the bite";
}

TEST_F(LevelEndTest, TheLastLevelEndsWithNoScreen) {
    // Lion 3 on level 12 is progress slot 48, the last one, so the win must be stored under
    // PPFortyEight.
    MainMenu::selectLiontexture = 3;
    open(12);
    engine().runFrame();
    for (int i = 0; i < 10; ++i) catchPrey();
    engine().runFrame();
    // The last level waits in a sequence of its own, and the ordinary success sequence, which
    // would show a screen, must not run beside it.
    EXPECT_TRUE(gamePlay().pending("waitForLevelSuccessfull12"));
    EXPECT_FALSE(gamePlay().pending("waitForLevelSuccessfull"));
    EXPECT_EQ(store.get("PPFortyEight"), 48);

    runSeconds(3.0);
    EXPECT_EQ(level->screens(), kNone);
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
    EXPECT_TRUE(level->muted());
    EXPECT_FALSE(level->minimap.activeSelf());
    // Unlike a loss, this end leaves the orbit camera off.
    EXPECT_FALSE(level->orbit->enabled());
}

TEST_F(LevelEndTest, TheButtonsLoadTheirScenes) {
    struct Case {
        int level;
        const char* handler;
        float timeScaleBefore;
        int loaded;  // -1: nothing is loaded
        float timeScaleAfter;
    };
    const Case cases[] = {
        {4, "NextButton", 0.0f, 5, 0.0f},  // the next level's own start runs time again
        {11, "NextButton", 0.0f, 12, 0.0f},
        {12, "NextButton", 0.0f, -1, 0.0f},  // there is no level after the last
        {6, "RestartButton", 0.0f, 6, 1.0f},
        {6, "MainmenuButton", 0.0f, 0, 0.0f},  // the menu's own start runs time again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " on level " + std::to_string(c.level));
        open(c.level);
        engine().runFrame();
        // Set after the first frame, because the level's start step sets time running and would
        // overwrite it.
        engine().setTimeScale(c.timeScaleBefore);
        // Opening the level has already recorded its own index. Without the clear, Next on level 4
        // would leave {4, 5} instead of {5}.
        loads.clear();
        LogCapture log(engine().log());
        press(gamePlay(), c.handler);
        // Checked before the load happens, so this is the handler's own effect: Restart sets time
        // running, while the others leave it stopped.
        EXPECT_FLOAT_EQ(engine().timeScale(), c.timeScaleAfter);
        // Index 0 is the menu and a valid load, which is why "nothing" is -1 and the test is >= 0.
        EXPECT_EQ(engine().switchPending(), c.loaded >= 0);
        if (c.loaded < 0) {
            EXPECT_EQ(log.countContaining("Next loads nothing"), 1u);
            continue;
        }
        engine().runFrame();
        EXPECT_EQ(loads, std::vector<int>{c.loaded});
        EXPECT_EQ(engine().scene().buildIndex(), c.loaded);
    }
}

TEST_F(LevelEndTest, RestartAfterALossPlaysTheLevelAgain) {
    open(5);
    engine().runFrame();
    GamePlay::palyerhealth = 0.0001f;
    // Long enough for the drain to pass zero and for the three-second wait after it, so the level
    // has stopped when Restart is pressed.
    runSeconds(4.0);
    ASSERT_FLOAT_EQ(engine().timeScale(), 0.0f);

    press(gamePlay(), "RestartButton");
    engine().runFrame();
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    EXPECT_NEAR(GamePlay::palyerhealth, 10.0f, 0.001f);
    EXPECT_EQ(gamePlay().TotalEnmyes, 4);
    EXPECT_EQ(level->screens(), kInPlay);
    EXPECT_FALSE(gamePlay().LevelFailed);
    EXPECT_FALSE(gamePlay().pending("waitForLevelFailed")) << "the old scene's sequences are gone";
}

TEST_F(LevelEndTest, RateOpensTheStorePageAndChangesNothingElse) {
    open(2);
    engine().runFrame();
    // Pausing first gives the time scale and the screens values other than those of play, so a
    // handler that reset them would be noticed.
    press(gamePlay(), "PauseButton");
    press(gamePlay(), "RateButton");
    EXPECT_EQ(world->recordedLinks()->opened(),
              std::vector<std::string>{std::string("market://details?id=") + settings::kStoreApplicationId});
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
    EXPECT_EQ(level->screens(), kPaused);
}

TEST_F(LevelEndTest, TheSoundSwitchNeedsTheUiCameraObjectsAudioSource) {
    expectFaults(1);  // the switch without an audio source
    open(2);
    engine().runFrame();
    LogCapture log(engine().log());
    // The audio source stays on the object and muted() still reaches it by reference; only the
    // lookup by name fails.
    level->uiCamera.setName("Renamed");
    // Called directly, since press() would fail the test when a handler reports failure.
    EXPECT_FALSE(engine().invokeHandler(gamePlay(), "SoundOff"));
    EXPECT_FALSE(level->muted());
    EXPECT_EQ(log.countContaining("no object 'UICamera'"), 1u);
}
