// The human-like autopilot: its hands on a small level built in code (late, a little off, the
// thumb always down, eyes no farther than the minimap), then on a real level, where its held
// stick lets the jump attack, the bite and the idle after the bite all show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/HumanAutopilot.h"
#include "game/shared/ProcessValues.h"
#include "platform/ui/Minimap.h"
#include "tests/e2e/AutopilotScene.h"
#include "tests/e2e/GameRun.h"

namespace prowl {
namespace {

constexpr std::size_t kReactionFrames = 15;  // 0.25 s at 60 frames a second
constexpr float kNotHeld = -999.0f;

// The stick's angle from straight up, degrees (positive to the right).
float stickDegrees(const Joystick& j) {
    return glm::degrees(std::atan2(j.stick().x, j.stick().y));
}

class HumanHands : public test::AutopilotScene {
  protected:
    void SetUp() override {
        AutopilotScene::SetUp();
        joystick.vertical.speed = 0.0f;  // the lion stays where the test puts it
        joystick.horizontal.speed = 0.0f;
        scene.createObject({.name = "MAPSystem"}).add<Minimap>().range = 50.0f;
        world.engine().runFrame();
    }
    // Drives and runs `frames` frames; returns the stick angles it held after each (kNotHeld: none).
    std::vector<float> play(HumanAutopilot& pilot, int frames) {
        std::vector<float> angles;
        for (int i = 0; i < frames; ++i) {
            for (InputEvent& e : pilot.drive(scene)) world.devices().post(std::move(e));
            world.engine().runFrame();
            angles.push_back(joystick.held() ? stickDegrees(joystick) : kNotHeld);
        }
        return angles;
    }
};

TEST_F(HumanHands, ReactsAQuarterSecondLateAndAimsOnlyAFewDegreesOff) {
    HumanAutopilot pilot(7);
    SceneObject& p = prey(0, 30);  // straight ahead
    const std::vector<float> first = play(pilot, 60);
    for (std::size_t i = 0; i < kReactionFrames; ++i)
        EXPECT_EQ(first[i], kNotHeld) << "nothing seen long enough yet, frame " << i;
    for (std::size_t i = kReactionFrames; i < 60; ++i) {
        ASSERT_NE(first[i], kNotHeld) << "the thumb is down from the reaction on, frame " << i;
        EXPECT_LE(std::abs(first[i]),
                  HumanAutopilot::kAimNoiseDegrees * HumanAutopilot::kStickDegreesPerDegree + 0.01f);
    }
    EXPECT_NEAR(glm::length(joystick.stick()), 1.0f, 1e-4f) << "at full tilt";

    // The prey jumps to the right: the stick follows 0.25 s later, not before.
    p.setPosition({30, 0, 0});
    const std::vector<float> after = play(pilot, 30);
    for (std::size_t i = 0; i < kReactionFrames - 1; ++i)
        EXPECT_LT(std::abs(after[i]), 10.0f) << "still on what it saw, frame " << i;
    EXPECT_NEAR(after.back(), HumanAutopilot::kMostStickDegrees, 0.01f) << "then pushed hard right";
}

TEST_F(HumanHands, TheAimingErrorComesFromTheSeed) {
    prey(0, 30);
    const auto anglesWith = [&](std::uint64_t seed) {
        HumanAutopilot pilot(seed);
        joystick.release();
        return play(pilot, 240);
    };
    const std::vector<float> one = anglesWith(1);
    EXPECT_EQ(anglesWith(1), one) << "the same seed, the same hands";
    EXPECT_NE(anglesWith(2), one);
}

TEST_F(HumanHands, SeesOnlyWhatTheMinimapShowsAndKeepsTheThumbDownThroughALock) {
    HumanAutopilot pilot(3);
    prey(0, -80);  // behind, beyond the minimap's 50
    play(pilot, 30);
    EXPECT_NEAR(stickDegrees(joystick), HumanAutopilot::kSearchStickDegrees, 0.01f)
        << "searching, not chasing";

    prey(-20, 0);
    joystick.vertical.enabled = false;  // the bite's lock
    joystick.horizontal.enabled = false;
    play(pilot, 60);
    EXPECT_NEAR(stickDegrees(joystick), -HumanAutopilot::kMostStickDegrees, 0.01f)
        << "turning left, thumb down";
    EXPECT_TRUE(joystick.held());
}

TEST_F(HumanHands, JumpsWhenThePreyItSawWasClose) {
    HumanAutopilot pilot(5);
    SceneObject& far = prey(0, 20);
    play(pilot, 30);
    EXPECT_NE(lion.get<Animation>()->currentName(), "JumpAttack");
    scene.destroy(far);
    prey(0, 2);
    play(pilot, kReactionFrames + 1);
    EXPECT_EQ(lion.get<Animation>()->currentName(), "JumpAttack");
}

// Runs of the same clip, in the order they played: {name, frames}.
struct ClipRun {
    std::string clip;
    int frames;
};

TEST(HumanAutopilotOnALevel, TheHeldStickShowsTheJumpAttackTheBiteAndTheIdleAfter) {
    // Level 2 asks for two catches, so the hunt goes on after the first.
    test::GameRun run({"--scene", "2", "--seed", "1", "--autopilot", "human"});
    std::vector<ClipRun> runs;
    bool heldThroughout = true;
    run.runUntil(
        [&] {
            const Animation* animation = run.scene().findWithTag("Player")->get<Animation>();
            const std::string clip(animation ? animation->currentName() : "");
            if (runs.empty() || runs.back().clip != clip) runs.push_back({clip, 0});
            ++runs.back().frames;
            const Joystick* j = run.scene().findComponent<Joystick>();
            if (j && run.app().engine().clock().gameTime > 0.5) heldThroughout = heldThroughout && j->held();
            return run.ended();
        },
        120.0);
    ASSERT_TRUE(run.ended());
    ASSERT_EQ(run.outcome(), "won");
    EXPECT_TRUE(heldThroughout) << "the thumb never left the stick while the joystick showed";

    std::string seen;
    for (const ClipRun& r : runs) seen += r.clip + " x" + std::to_string(r.frames) + ", ";
    // Jump attacks that play on (not cut by run on the next frame); the first catch: the whole
    // bite, the lock's idle, then the run again without lifting the thumb.
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [](const ClipRun& r) {
        return r.clip == "JumpAttack" && r.frames >= 30;
    })) << seen;
    auto at = std::find_if(runs.begin(), runs.end(), [](const ClipRun& r) { return r.clip == "bite"; });
    ASSERT_NE(at, runs.end()) << seen;
    // The jump's own return to idle, 1 s after its press, may fall inside the bite for one frame
    // (the jump button works during a bite); the bite is asked for again on the next.
    int biting = 0;
    for (; at != runs.end() && (at->clip == "bite" || (at->clip == "idle" && at->frames <= 2)); ++at)
        biting += at->frames;
    EXPECT_NEAR(biting, 120, 2) << "2 s of bite: " << seen;
    ASSERT_LT(at + 1, runs.end()) << seen;
    EXPECT_EQ(at->clip, "idle") << seen;
    EXPECT_NEAR(at->frames, 90, 2) << "idle from t + 2 s to t + 3.5 s: " << seen;
    EXPECT_TRUE((at + 1)->clip == "run" || (at + 1)->clip == "walk")
        << "the hunt goes on, a gait again: " << seen;
}

}  // namespace
}  // namespace prowl
