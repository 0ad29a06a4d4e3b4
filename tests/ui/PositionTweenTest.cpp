// Position tweens: forwards and backwards at a constant speed, turning round half-way, game time
// against real time, an instant tween, and a tween with no widget to move.

#include <gtest/gtest.h>

#include "app/World.h"
#include "game/GameClasses.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/Widget.h"
#include "tests/support/FaultCheck.h"

using namespace prowl;

namespace {

// Puts one button with a Widget and a PositionTween in a new scene, steps the engine by counted
// frames, then reads the tween's progress and the widget's offset. After a play call, the frames
// that follow carry the widget between `from` (progress 0) and `to` (progress 1). The members are
// built before SetUp runs, so SetUp can already configure the tween. No test here announces a
// fault, so TearDown demands a count of zero.
struct PositionTweenTest : ::testing::Test, FaultCheck {
    void TearDown() override { checkFaults(engine); }
    void SetUp() override {
        game::resetGameStatics();
        tween.from = {0, 300};
        tween.to = {0, 0};
        tween.duration = 0.5f;  // 30 frames at 60 frames per second
    }

    // Declaration order matters: each member below is built from one above it, and the world is
    // destroyed before the store it was given.
    MemoryStore store;
    World world{store};
    Engine& engine = world.engine();
    Scene& scene = engine.resetScene(0, "ui");
    SceneObject& button = scene.createObject({.name = "PlayButton"});
    Widget& widget = button.add<Widget>();
    PositionTween& tween = button.add<PositionTween>();
};

}  // namespace

TEST_F(PositionTweenTest, SlidesForwardsAndBackwardsAtConstantSpeed) {
    // Neither end of the tween is (7, 7), so a write by the idle tween would show.
    widget.offset = {7, 7};
    engine.runFrames(10);
    EXPECT_EQ(widget.offset, Vec2(7, 7)) << "a tween never played leaves its widget where the content put it";

    tween.playForward();
    engine.runFrames(15);
    // 15 of 30 frames give progress 0.5, so y is 300 + (0 - 300) * 0.5 = 150.
    EXPECT_NEAR(tween.progress(), 0.5f, 1e-4f);
    EXPECT_NEAR(widget.offset.y, 150.0f, 0.05f);
    engine.runFrames(15);
    EXPECT_EQ(widget.offset, tween.to);
    EXPECT_FALSE(tween.playing());

    tween.playBackward();
    engine.runFrames(30);
    EXPECT_EQ(widget.offset, tween.from);
    EXPECT_EQ(tween.direction(), 0);
}

TEST_F(PositionTweenTest, PlayingTheOtherWayHalfWayTurnsRoundOnTheSpot) {
    tween.playForward();
    engine.runFrames(12);
    const float reached = tween.progress();
    tween.playBackward();
    engine.runFrame();
    // 12 frames reach 12/30 = 0.4; one frame back leaves about 0.367, and 11 more end at 0. A
    // restart from the far end would fail here.
    EXPECT_NEAR(tween.progress(), reached - 1.0f / 30.0f, 1e-4f);
    engine.runFrames(11);
    EXPECT_EQ(widget.offset, tween.from);
    EXPECT_FALSE(tween.playing());
}

TEST_F(PositionTweenTest, GameTimeStandsStillWhilePausedRealTimeGoesOn) {
    struct Case {
        bool realTime;
        float progressAfterPausedSecond;
    };
    for (const Case& c : {Case{false, 0.0f}, Case{true, 1.0f}}) {
        SCOPED_TRACE(c.realTime ? "real time" : "game time");
        auto& fresh = engine.resetScene(0, "ui");
        SceneObject& o = fresh.createObject({.name = "Panel"});
        o.add<Widget>();
        PositionTween& t = o.add<PositionTween>();
        t.realTime = c.realTime;
        t.duration = 0.5f;
        engine.setTimeScale(0.0f);
        engine.runFrame();  // the pause takes effect from this frame
        t.playForward();
        // 60 frames are one real second, twice the duration, so the real-time tween has finished
        // while the game-time one has not begun.
        engine.runFrames(60);
        EXPECT_EQ(t.progress(), c.progressAfterPausedSecond);
        engine.setTimeScale(1.0f);
    }
}

TEST_F(PositionTweenTest, NoDurationJumpsToTheEndInOneFrame) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        tween.duration = duration;
        // On the first pass progress is already 0, yet the widget must still be placed at `from`.
        tween.playBackward();
        engine.runFrame();
        EXPECT_EQ(widget.offset, tween.from);
        tween.playForward();
        engine.runFrame();
        EXPECT_EQ(widget.offset, tween.to);
        EXPECT_FALSE(tween.playing());
    }
}

TEST_F(PositionTweenTest, TweenOnASwitchedOffObjectWaits) {
    tween.playForward();
    button.setActive(false);
    engine.runFrames(30);
    EXPECT_EQ(tween.progress(), 0.0f);
    button.setActive(true);
    // A full 30 frames are needed again: the time spent switched off does not count.
    engine.runFrames(30);
    EXPECT_EQ(widget.offset, tween.to);
}

TEST_F(PositionTweenTest, TweenWithNoWidgetRefusesToPlay) {
    SceneObject& bare = scene.createObject({.name = "Bare"});
    PositionTween& lonely = bare.add<PositionTween>();
    // The test calls playForward() itself, so the exception arrives here and adds nothing to the
    // engine's fault count.
    EXPECT_THROW(lonely.playForward(), MissingReference);
    EXPECT_FALSE(lonely.playing());
    engine.runFrame();
    EXPECT_EQ(lonely.progress(), 0.0f);
}
