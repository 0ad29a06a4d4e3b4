// The lion's gaits from the joystick's events, the jump attack, and the bite with its joystick lock.

#include "tests/levelplay/LevelScene.h"

using namespace prowl;
using namespace prowl::game;
using namespace prowl::game::testing;

namespace {

// The helpers read through level, so each test calls open(1) before it uses any of them.
class LionControlTest : public LevelTest {
  protected:
    LionControl& lion() { return *level->lionControl; }
    Joystick& joystick() { return *level->joystick; }
    // The two axis checks are not opposites: with one axis on and the other off, both return
    // false. A test that needs such a mixed state has to look at each axis by itself.
    bool axesEnabled() { return joystick().vertical.enabled && joystick().horizontal.enabled; }
    bool axesDisabled() { return !joystick().vertical.enabled && !joystick().horizontal.enabled; }
    std::string_view clip() { return level->animation->currentName(); }
};

}  // namespace

TEST_F(LionControlTest, EachDirectionSetsItsSpeedAndGait) {
    // Each row is tried twice, once by calling the handler by name and once by pushing the stick
    // so that the joystick's own event calls it.
    struct Case {
        const char* handler;
        Vec2 stick;  // the joystick push that calls it
        float speed;
        const char* clip;
    };
    const Case cases[] = {
        {"JoyStickMoveUP", {0, 1}, 10, "run"},
        {"JoyStickMoveDown", {0, -1}, 5, "walk"},
        {"JoyStickMoveLeft", {-1, 0}, 5, "walk"},
        {"JoyStickMoveRight", {1, 0}, 4, "walk"},
    };
    open(1);
    engine().runFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // One level serves all four rows, and two neighbouring rows share speed 5 and "walk".
        // Starting from the end-of-press handler keeps a row from passing on what the row before
        // it left behind.
        press(lion(), "JoyStickPressedEnd");
        press(lion(), c.handler);
        EXPECT_FLOAT_EQ(joystick().vertical.speed, c.speed);
        EXPECT_EQ(clip(), c.clip);

        // The direct call has just produced the expected speed and clip. Without this call in
        // between, the checks below would pass even if the stick's event never arrived.
        press(lion(), "JoyStickPressedEnd");
        joystick().setStick(c.stick);
        engine().runFrame();
        EXPECT_FLOAT_EQ(joystick().vertical.speed, c.speed) << "called by the joystick's event";
        EXPECT_EQ(clip(), c.clip);

        // Letting go checks the release event and also brings the stick back, so that the next
        // row's push is a new edge and not a continued hold.
        joystick().release();
        engine().runFrame();
        EXPECT_FLOAT_EQ(joystick().vertical.speed, 0.0f);
        EXPECT_EQ(clip(), "idle");
    }
}

TEST_F(LionControlTest, TheRunSpeedDrivesTheLionFromTheJoysticksNextUpdate) {
    open(1);
    engine().runFrame();
    joystick().setStick({0, 1});
    // A frame at speed 10 covers 10 / 60, about 0.167, so the check for 0 within 1e-6 fails if the
    // speed is already used in the frame that sets it.
    engine().runFrame();  // the event sets the speed after this frame's movement
    EXPECT_NEAR(level->lion.position().z, 0.0f, 1e-6f);
    // Sixty frames make one second here, hence 10 units. The tolerance of 1e-3 is far below one
    // frame's 0.167, so a single frame of movement too many or too few shows.
    engine().runFrames(60);
    EXPECT_NEAR(level->lion.position().z, 10.0f, 1e-3f);
}

TEST_F(LionControlTest, TheJumpAttackReturnsToIdleOneSecondAfterEachPress) {
    open(1);
    engine().runFrame();
    press(lion(), "JoyStickMoveUP");
    press(lion(), "LionJumpButton");
    EXPECT_EQ(clip(), "JumpAttack");
    // The presses come at 0 s and 0.5 s, and each queues its own return to idle, due at 1.0 s and
    // 1.5 s. The clip is therefore looked at just before 1.0 s, just after it, and again just
    // after 1.5 s.
    runSeconds(0.5);
    press(lion(), "LionJumpButton");  // the attack is still playing: it runs on
    runSeconds(0.49);
    EXPECT_EQ(clip(), "JumpAttack");
    runSeconds(0.02);
    EXPECT_EQ(clip(), "idle") << "the first press's step cuts the second attack short";
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 10.0f) << "the joystick keeps its last speed";

    // A run begun at about 1.01 s makes the second return visible: the clip would already be idle
    // otherwise, and the check after 1.5 s would prove nothing.
    press(lion(), "JoyStickMoveUP");
    runSeconds(0.5);
    EXPECT_EQ(clip(), "idle") << "the second press's step";
}

TEST_F(LionControlTest, ABiteLocksTheJoystickFor3Point5Seconds) {
    struct Case {
        // The waits are in seconds, not frames: 2.0 s is 120 frames at 1/60 s but 60 frames at
        // 1/30 s, and 3.5 s is 210 or 105.
        double frameSeconds;
        bool flagFromThePreviousScene;
    };
    for (const Case& c : {Case{1.0 / 60.0, false}, Case{1.0 / 30.0, false}, Case{1.0 / 60.0, true}}) {
        SCOPED_TRACE("frame of " + std::to_string(c.frameSeconds) + " s" +
                     (c.flagFromThePreviousScene ? ", flag left up by the previous scene" : ""));
        // The flag is static and so outlives a level. It is written before open() both to imitate
        // a flag carried over from another scene and to clear what the previous case may have
        // left.
        TargetScript::CaughtEnemy = c.flagFromThePreviousScene;
        open(1, c.frameSeconds);
        // With the flag carried over, nothing runs before the frame below, so the level's very
        // first frame has to start the bite.
        if (!c.flagFromThePreviousScene) {
            engine().runFrame();
            press(lion(), "JoyStickMoveUP");
            TargetScript::CaughtEnemy = true;
        }
        engine().runFrame();
        // The times below count from the frame that noticed the flag, not from the moment the flag
        // was raised.
        const double bitten = gameTime();
        EXPECT_TRUE(axesDisabled());
        EXPECT_EQ(clip(), "bite");

        const double lowered = runUntil([] { return !TargetScript::CaughtEnemy; }, 3.0);
        // The tolerance of 1e-4 s is much shorter than a frame, so ending one frame early or late
        // fails.
        EXPECT_NEAR(lowered - bitten, 2.0, 1e-4);
        EXPECT_EQ(clip(), "idle");
        EXPECT_FLOAT_EQ(joystick().vertical.speed, 0.0f);
        // The flag falls at 2.0 s but the lock lasts 1.5 s longer, so a lowered flag does not mean
        // that the joystick is free.
        EXPECT_TRUE(axesDisabled());

        const double freed = runUntil([&] { return axesEnabled(); }, 2.0);
        EXPECT_NEAR(freed - bitten, 3.5, 1e-4);
        // A few more frames show that the axes stay on and are not locked again by something left
        // over from the bite.
        engine().runFrames(5);
        EXPECT_TRUE(axesEnabled());
    }
}

TEST_F(LionControlTest, ASecondCatchDuringTheBiteDoesNotLengthenIt) {
    open(1);
    engine().runFrame();
    TargetScript::CaughtEnemy = true;
    engine().runFrame();
    const double bitten = gameTime();
    runSeconds(1.0);
    // The flag is already up, so this write changes nothing that can be seen. If the bite did
    // start over here, the flag would fall at 3.0 s and the axes return at 4.5 s.
    TargetScript::CaughtEnemy = true;  // another prey caught while the flag is up
    const double lowered = runUntil([] { return !TargetScript::CaughtEnemy; }, 3.0);
    EXPECT_NEAR(lowered - bitten, 2.0, 1e-4);
    const double freed = runUntil([&] { return axesEnabled(); }, 2.0);
    EXPECT_NEAR(freed - bitten, 3.5, 1e-4);
}

TEST_F(LionControlTest, ACatchDuringTheLockStartsAWholeNewBite) {
    open(1);
    engine().runFrame();
    TargetScript::CaughtEnemy = true;
    engine().runFrame();
    const double first = gameTime();
    // This stops between the flag's fall at 2.0 s and the unlocking at 3.5 s. The 1e-4 allows for
    // rounding in the summed frame times, which could otherwise cost one more frame.
    runUntil([&] { return gameTime() >= first + 2.5 - 1e-4; }, 3.0);
    TargetScript::CaughtEnemy = true;
    engine().runFrame();
    const double second = gameTime();
    EXPECT_EQ(clip(), "bite");

    // The first bite's re-enable still runs at its time; the next frame locks the axes again.
    const double reenabled = runUntil([&] { return axesEnabled(); }, 2.0);
    EXPECT_NEAR(reenabled - first, 3.5, 1e-4);
    // The axes must be seen off again before the last wait, or that wait would end at once on the
    // first bite's unlocking. With the second bite at about 2.517 s, the flag falls at about 4.517
    // s and the axes return at about 6.017 s.
    engine().runFrame();
    EXPECT_TRUE(axesDisabled());

    const double lowered = runUntil([] { return !TargetScript::CaughtEnemy; }, 2.0);
    EXPECT_NEAR(lowered - second, 2.0, 1e-4);
    const double freed = runUntil([&] { return axesEnabled(); }, 2.0);
    EXPECT_NEAR(freed - second, 3.5, 1e-4);
}

TEST_F(LionControlTest, APauseDuringTheBiteHoldsTheLockAndEndsItOnce) {
    open(1);
    engine().runFrame();
    TargetScript::CaughtEnemy = true;
    engine().runFrame();
    const double bitten = gameTime();
    runSeconds(1.0);
    engine().setTimeScale(0.0f);
    // Three hundred frames would be 5 s of play, longer than the whole 3.5 s lock, so a wait that
    // counted frames or unscaled time would run out during the pause.
    engine().runFrames(300);
    EXPECT_TRUE(TargetScript::CaughtEnemy);
    EXPECT_TRUE(axesDisabled());
    EXPECT_EQ(clip(), "bite");

    engine().setTimeScale(1.0f);
    const double lowered = runUntil([] { return !TargetScript::CaughtEnemy; }, 2.0);
    EXPECT_NEAR(lowered - bitten, 2.0, 1e-4);
    // The count is taken once idle has started. The next 2 s pass the unlocking at 3.5 s, so a
    // second end of the bite would show as another clip start or as a step still pending.
    const int starts = level->animation->starts();
    runSeconds(2.0);
    EXPECT_TRUE(axesEnabled());
    EXPECT_EQ(level->animation->starts(), starts) << "one end of bite only";
    EXPECT_FALSE(lion().pending("waitforAttackAnimationPlay"));
    EXPECT_FALSE(lion().pending("waitforJoyStickenable"));
}

TEST_F(LionControlTest, WithTheFlagDownTheSceneAxesAndTheLastSpeedStand) {
    open(1);
    // One axis is switched off by the scene itself. While no bite is on, the lion's control must
    // not switch it back on, which is why the axes are checked one by one below.
    joystick().horizontal.enabled = false;
    engine().runFrame();
    press(lion(), "JoyStickMoveDown");
    engine().runFrames(30);
    EXPECT_TRUE(joystick().vertical.enabled);
    EXPECT_FALSE(joystick().horizontal.enabled);
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 5.0f);
    EXPECT_EQ(clip(), "walk");
}

// The thumb stays on the stick, as a person's does: the joystick's events are
// edges, so the jump attack, the bite and the idle after the bite all show.

TEST_F(LionControlTest, AStickHeldThroughAJumpLetsTheJumpAttackShow) {
    open(1);
    engine().runFrame();
    // The push leans to one side, but y outweighs x, so it still counts as up and gives the run.
    joystick().setStick({0.2f, 1.0f});
    runSeconds(0.5);
    EXPECT_EQ(clip(), "run");
    press(lion(), "LionJumpButton");
    engine().runFrame();
    EXPECT_EQ(clip(), "JumpAttack") << "not replaced by run on the next frame";
    // Counting starts as well as comparing names catches a clip that is started afresh each frame,
    // since its name would look right all the same.
    const int starts = level->animation->starts();
    runSeconds(0.9);
    EXPECT_EQ(clip(), "JumpAttack");
    EXPECT_EQ(level->animation->starts(), starts);
    EXPECT_GT(level->animation->elapsed(), 0.85f) << "it plays on";
    // About 1.1 s have passed since the press, so the return to idle due at 1 s has run.
    runSeconds(0.2);
    EXPECT_EQ(clip(), "idle");
    const Vec3 from = level->lion.position();
    runSeconds(0.5);
    EXPECT_EQ(clip(), "idle") << "until the next direction handler runs";
    // Half a second at speed 10 gives 5 times the stick's y, which is read back from the joystick
    // rather than taken to be the 1.0 that was set.
    EXPECT_NEAR(glm::distance(level->lion.position(), from), 5.0f * joystick().stick().y, 0.05f)
        << "the joystick keeps driving at its last speed (10 x the stick's y)";

    joystick().setStick({1.0f, 0.1f});  // the thumb turns: the next direction handler
    engine().runFrame();
    EXPECT_EQ(clip(), "walk");
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 4.0f);
}

TEST_F(LionControlTest, AStickHeldThroughAWholeBite) {
    open(1);
    engine().runFrame();
    joystick().setStick({0.0f, 1.0f});
    runSeconds(0.5);
    EXPECT_EQ(clip(), "run");
    TargetScript::CaughtEnemy = true;
    engine().runFrame();
    const double bitten = gameTime();
    EXPECT_EQ(clip(), "bite");
    const int starts = level->animation->starts();
    const Vec3 where = level->lion.position();

    // The bite plays on from its first pose: requested every frame, started once.
    runSeconds(1.9);
    EXPECT_EQ(clip(), "bite");
    EXPECT_EQ(level->animation->starts(), starts) << "not started again every frame";
    EXPECT_NEAR(level->animation->elapsed(), 1.9f, 0.05f) << "not frozen on its first pose";
    EXPECT_EQ(level->lion.position(), where) << "the lock holds the lion";

    // t + 2 s: idle at speed 0, and it stays so while the thumb is still down.
    const double lowered = runUntil([] { return !TargetScript::CaughtEnemy; }, 1.0);
    EXPECT_NEAR(lowered - bitten, 2.0, 1e-4);
    EXPECT_EQ(clip(), "idle");
    // This reaches about 3.4 s after the bite began, just short of the unlocking at 3.5 s.
    runSeconds(1.4);
    EXPECT_EQ(clip(), "idle") << "no run in place from t + 2 s to t + 3.5 s";
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 0.0f) << "the end of the bite's speed 0 stands";
    EXPECT_EQ(level->lion.position(), where);

    // t + 3.5 s: the axes come back and the held direction's handler runs once: the hunt goes on
    // without lifting the thumb.
    const double freed = runUntil([&] { return axesEnabled(); }, 0.5);
    EXPECT_NEAR(freed - bitten, 3.5, 1e-4);
    // The held direction's handler is looked for one frame after the axes return.
    engine().runFrame();
    EXPECT_EQ(clip(), "run");
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 10.0f);
    const int runStarts = level->animation->starts();
    runSeconds(1.0);
    EXPECT_EQ(level->animation->starts(), runStarts) << "once";
    // One second at speed 10 is about 10 units; the bound of 9 leaves room for the frames around
    // the restart.
    EXPECT_GT(level->lion.position().z - where.z, 9.0f);
}

TEST_F(LionControlTest, AThumbLiftedDuringTheBiteStandsTheLionWhenItEnds) {
    open(1);
    engine().runFrame();
    joystick().setStick({0.0f, 1.0f});
    runSeconds(0.5);
    TargetScript::CaughtEnemy = true;
    engine().runFrame();
    const int starts = level->animation->starts();
    runSeconds(1.0);
    // The thumb goes up 1 s into the bite, while the axes are off. The lion must neither leave the
    // bite early nor run once the lock ends, since the stick is no longer held.
    joystick().release();
    runSeconds(0.5);
    EXPECT_EQ(clip(), "bite");
    EXPECT_EQ(level->animation->starts(), starts) << "the release waits for the lock's end";
    runUntil([&] { return axesEnabled(); }, 2.5);
    engine().runFrames(30);
    EXPECT_EQ(clip(), "idle");
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 0.0f);
}

TEST_F(LionControlTest, AStickHeldAcrossAPauseRunsOnAfterIt) {
    open(1);
    engine().runFrame();
    joystick().setStick({0.0f, 1.0f});
    runSeconds(0.5);
    press(gamePlay(), "PauseButton");
    engine().runFrames(120);
    press(gamePlay(), "ResumeButton");
    // Taken after the resume, so a run started again by either button's handler or by the first
    // frames after them would have to show in the count or in the distance.
    const int starts = level->animation->starts();
    const float z = level->lion.position().z;
    runSeconds(1.0);
    EXPECT_EQ(clip(), "run");
    EXPECT_EQ(level->animation->starts(), starts) << "no event for a hold that went on";
    EXPECT_NEAR(level->lion.position().z - z, 10.0f, 0.2f);

    // A catch, then a pause inside the bite: the bite and the lock wait, then the hunt goes on.
    TargetScript::CaughtEnemy = true;
    engine().runFrame();
    const double bitten = gameTime();
    runSeconds(1.0);
    press(gamePlay(), "PauseButton");
    engine().runFrames(120);
    press(gamePlay(), "ResumeButton");
    // One second of the bite is over before the pause. The 120 paused frames add nothing to game
    // time, so the total is still 3.5 s.
    const double freed = runUntil([&] { return axesEnabled(); }, 3.0);
    EXPECT_NEAR(freed - bitten, 3.5, 1e-4);
    engine().runFrame();
    EXPECT_EQ(clip(), "run");
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 10.0f);
}
