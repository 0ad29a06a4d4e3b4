// The lion's gaits from the joystick's events, the jump attack, and the bite with its joystick lock.

#include "tests/levelplay/LevelScene.h"

using namespace prowl;
using namespace prowl::game;
using namespace prowl::game::testing;

namespace {

class LionControlTest : public LevelTest {
  protected:
    LionControl& lion() { return *level->lionControl; }
    Joystick& joystick() { return *level->joystick; }
    // The two axis checks are not opposites: with one axis on and the other off, both return
    // false. A test that needs such a mixed state has to look at each axis by itself.
    bool axesEnabled() { return joystick().vertical.enabled && joystick().horizontal.enabled; }
    bool axesDisabled() { return !joystick().vertical.enabled && !joystick().horizontal.enabled; }
    std::string_view clip() { return level->animation->currentName(); }

    // Level 1 with its first frame run: the lion's start step is behind it.
    void start() {
        open(1);
        engine().runFrame();
    }
    // Level 1 with the thumb pushed straight up for half a second: the lion runs.
    void startRunning() {
        start();
        joystick().setStick({0.0f, 1.0f});
        runSeconds(0.5);
    }
    // A catch as the lion sees it: the flag goes up and the next frame starts the bite. Returns the
    // game time of that frame, the one the bite's timings count from.
    double bite() {
        TargetScript::CaughtEnemy = true;
        engine().runFrame();
        return gameTime();
    }
    // Runs until the lion lowers the flag (at most `limit` seconds), and returns how long after
    // `bitten` that was.
    double secondsToFlagDown(double bitten, double limit) {
        return runUntil([] { return !TargetScript::CaughtEnemy; }, limit) - bitten;
    }
    // Runs until the joystick's axes come back (at most `limit` seconds), and returns how long after
    // `bitten` that was.
    double secondsToAxesBack(double bitten, double limit) {
        return runUntil([&] { return axesEnabled(); }, limit) - bitten;
    }

    // How long after the bite starts the flag goes down, and the joystick comes back, seconds.
    static constexpr double kFlagDown = 2.0;
    static constexpr double kAxesBack = 3.5;
    static constexpr double kTimingTolerance = 1e-4;
};

}  // namespace

TEST_F(LionControlTest, EachDirectionSetsItsSpeedAndGait) {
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
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        press(lion(), "JoyStickPressedEnd");
        press(lion(), c.handler);
        EXPECT_FLOAT_EQ(joystick().vertical.speed, c.speed);
        EXPECT_EQ(clip(), c.clip);

        press(lion(), "JoyStickPressedEnd");
        joystick().setStick(c.stick);
        engine().runFrame();
        EXPECT_FLOAT_EQ(joystick().vertical.speed, c.speed) << "called by the joystick's event";
        EXPECT_EQ(clip(), c.clip);

        joystick().release();
        engine().runFrame();
        EXPECT_FLOAT_EQ(joystick().vertical.speed, 0.0f);
        EXPECT_EQ(clip(), "idle");
    }
}

TEST_F(LionControlTest, TheRunSpeedDrivesTheLionFromTheJoysticksNextUpdate) {
    start();
    joystick().setStick({0, 1});
    engine().runFrame();  // the event sets the speed after this frame's movement
    EXPECT_NEAR(level->lion.position().z, 0.0f, 1e-6f);
    engine().runFrames(60);
    EXPECT_NEAR(level->lion.position().z, 10.0f, 1e-3f);
}

TEST_F(LionControlTest, TheJumpAttackReturnsToIdleOneSecondAfterEachPress) {
    start();
    press(lion(), "JoyStickMoveUP");
    press(lion(), "LionJumpButton");
    EXPECT_EQ(clip(), "JumpAttack");
    runSeconds(0.5);
    press(lion(), "LionJumpButton");  // the attack is still playing: it runs on
    runSeconds(0.49);
    EXPECT_EQ(clip(), "JumpAttack");
    runSeconds(0.02);
    EXPECT_EQ(clip(), "idle") << "the first press's step cuts the second attack short";
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 10.0f) << "the joystick keeps its last speed";

    press(lion(), "JoyStickMoveUP");
    runSeconds(0.5);
    EXPECT_EQ(clip(), "idle") << "the second press's step";
}

TEST_F(LionControlTest, ABiteLocksTheJoystickFor3Point5Seconds) {
    struct Case {
        double frameSeconds;
        bool flagFromThePreviousScene;
    };
    for (const Case& c : {Case{1.0 / 60.0, false}, Case{1.0 / 30.0, false}, Case{1.0 / 60.0, true}}) {
        SCOPED_TRACE("frame of " + std::to_string(c.frameSeconds) + " s" +
                     (c.flagFromThePreviousScene ? ", flag left up by the previous scene" : ""));
        TargetScript::CaughtEnemy = c.flagFromThePreviousScene;
        open(1, c.frameSeconds);
        if (!c.flagFromThePreviousScene) {
            engine().runFrame();
            press(lion(), "JoyStickMoveUP");
        }
        const double bitten = bite();  // with a flag left up, on the scene's first frame
        EXPECT_TRUE(axesDisabled());
        EXPECT_EQ(clip(), "bite");

        EXPECT_NEAR(secondsToFlagDown(bitten, 3.0), kFlagDown, kTimingTolerance);
        EXPECT_EQ(clip(), "idle");
        EXPECT_FLOAT_EQ(joystick().vertical.speed, 0.0f);
        EXPECT_TRUE(axesDisabled());

        EXPECT_NEAR(secondsToAxesBack(bitten, 2.0), kAxesBack, kTimingTolerance);
        engine().runFrames(5);
        EXPECT_TRUE(axesEnabled());
    }
}

TEST_F(LionControlTest, ASecondCatchDuringTheBiteDoesNotLengthenIt) {
    start();
    const double bitten = bite();
    runSeconds(1.0);
    TargetScript::CaughtEnemy = true;  // another prey caught while the flag is up
    EXPECT_NEAR(secondsToFlagDown(bitten, 3.0), kFlagDown, kTimingTolerance);
    EXPECT_NEAR(secondsToAxesBack(bitten, 2.0), kAxesBack, kTimingTolerance);
}

TEST_F(LionControlTest, ACatchDuringTheLockStartsAWholeNewBite) {
    start();
    const double first = bite();
    runUntil([&] { return gameTime() >= first + 2.5 - kTimingTolerance; }, 3.0);
    const double second = bite();
    EXPECT_EQ(clip(), "bite");

    // The first bite's re-enable still runs at its time; the next frame locks the axes again.
    EXPECT_NEAR(secondsToAxesBack(first, 2.0), kAxesBack, kTimingTolerance);
    engine().runFrame();
    EXPECT_TRUE(axesDisabled());

    EXPECT_NEAR(secondsToFlagDown(second, 2.0), kFlagDown, kTimingTolerance);
    EXPECT_NEAR(secondsToAxesBack(second, 2.0), kAxesBack, kTimingTolerance);
}

TEST_F(LionControlTest, APauseDuringTheBiteHoldsTheLockAndEndsItOnce) {
    start();
    const double bitten = bite();
    runSeconds(1.0);
    engine().setTimeScale(0.0f);
    engine().runFrames(300);
    EXPECT_TRUE(TargetScript::CaughtEnemy);
    EXPECT_TRUE(axesDisabled());
    EXPECT_EQ(clip(), "bite");

    engine().setTimeScale(1.0f);
    EXPECT_NEAR(secondsToFlagDown(bitten, 2.0), kFlagDown, kTimingTolerance);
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
    start();
    joystick().setStick({0.2f, 1.0f});
    runSeconds(0.5);
    EXPECT_EQ(clip(), "run");
    press(lion(), "LionJumpButton");
    engine().runFrame();
    EXPECT_EQ(clip(), "JumpAttack") << "not replaced by run on the next frame";
    const int starts = level->animation->starts();
    runSeconds(0.9);
    EXPECT_EQ(clip(), "JumpAttack");
    EXPECT_EQ(level->animation->starts(), starts);
    EXPECT_GT(level->animation->elapsed(), 0.85f) << "it plays on";
    runSeconds(0.2);
    EXPECT_EQ(clip(), "idle");
    const Vec3 from = level->lion.position();
    runSeconds(0.5);
    EXPECT_EQ(clip(), "idle") << "until the next direction handler runs";
    EXPECT_NEAR(glm::distance(level->lion.position(), from), 5.0f * joystick().stick().y, 0.05f)
        << "the joystick keeps driving at its last speed (10 x the stick's y)";

    joystick().setStick({1.0f, 0.1f});  // the thumb turns: the next direction handler
    engine().runFrame();
    EXPECT_EQ(clip(), "walk");
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 4.0f);
}

TEST_F(LionControlTest, AStickHeldThroughAWholeBite) {
    startRunning();
    EXPECT_EQ(clip(), "run");
    const double bitten = bite();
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
    EXPECT_NEAR(secondsToFlagDown(bitten, 1.0), kFlagDown, kTimingTolerance);
    EXPECT_EQ(clip(), "idle");
    runSeconds(1.4);
    EXPECT_EQ(clip(), "idle") << "no run in place from t + 2 s to t + 3.5 s";
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 0.0f) << "the end of the bite's speed 0 stands";
    EXPECT_EQ(level->lion.position(), where);

    // t + 3.5 s: the axes come back and the held direction's handler runs once: the hunt goes on
    // without lifting the thumb.
    EXPECT_NEAR(secondsToAxesBack(bitten, 0.5), kAxesBack, kTimingTolerance);
    engine().runFrame();
    EXPECT_EQ(clip(), "run");
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 10.0f);
    const int runStarts = level->animation->starts();
    runSeconds(1.0);
    EXPECT_EQ(level->animation->starts(), runStarts) << "once";
    EXPECT_GT(level->lion.position().z - where.z, 9.0f);
}

TEST_F(LionControlTest, AThumbLiftedDuringTheBiteStandsTheLionWhenItEnds) {
    startRunning();
    bite();
    const int starts = level->animation->starts();
    runSeconds(1.0);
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
    startRunning();
    press(gamePlay(), "PauseButton");
    engine().runFrames(120);
    press(gamePlay(), "ResumeButton");
    const int starts = level->animation->starts();
    const float z = level->lion.position().z;
    runSeconds(1.0);
    EXPECT_EQ(clip(), "run");
    EXPECT_EQ(level->animation->starts(), starts) << "no event for a hold that went on";
    EXPECT_NEAR(level->lion.position().z - z, 10.0f, 0.2f);

    // A catch, then a pause inside the bite: the bite and the lock wait, then the hunt goes on.
    const double bitten = bite();
    runSeconds(1.0);
    press(gamePlay(), "PauseButton");
    engine().runFrames(120);
    press(gamePlay(), "ResumeButton");
    EXPECT_NEAR(secondsToAxesBack(bitten, 3.0), kAxesBack, kTimingTolerance);
    engine().runFrame();
    EXPECT_EQ(clip(), "run");
    EXPECT_FLOAT_EQ(joystick().vertical.speed, 10.0f);
}
