// The sounds of events, as the play log shows them: clip cues on every pass or at a clip's start,
// quieter far from the listener; a button's clicks; a panel's sound when it comes into view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/World.h"
#include "platform/anim/Animation.h"
#include "platform/audio/EventSounds.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "tests/support/ContentIds.h"

using namespace prowl;

namespace {

// Builds clips, buttons and panels that ask for sounds, runs frames and counts what reached the
// play log. The helper here makes a clip in memory with its cues, so the times in a test can be
// worked out by hand. Loudness is not taken from the log but from the mixer's voices. The last
// test leaves these made-up clips and goes through the shipped ones, checking that each cue names
// a known sound.
std::shared_ptr<Clip> clip(std::string name, float length, WrapMode wrap, std::vector<SoundCue> sounds) {
    auto c = std::make_shared<Clip>();
    c->name = std::move(name);
    c->length = length;
    c->wrap = wrap;
    c->sounds = std::move(sounds);
    return c;
}

class EventSoundsStep : public ::testing::Test {
  protected:
    // Counts the log entries whose sound matches exactly and whose event contains the given text.
    long count(std::string_view sound, std::string_view event = "") {
        const auto& log = world.audio().played();
        return std::count_if(log.begin(), log.end(), [&](const PlayedSound& p) {
            return p.sound == sound && p.event.find(event) != std::string::npos;
        });
    }
    void run(float seconds) { world.engine().runFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(3);
};

TEST_F(EventSoundsStep, ClipCuesPlayOnEveryPassAndStartCuesOnlyWhenTheClipStarts) {
    Animation& a = scene.createObject({.name = "Lion"}).add<Animation>();
    // The loop takes 0.5 seconds with a step at 0.1, so two seconds hold steps at 0.1, 0.6, 1.1
    // and 1.6. The half second run later adds the one at 2.1, making five. The cue of pounce lies
    // at time 0, so the first frame of a pass has to include its own starting point.
    a.clips = {clip("run", 0.5f, WrapMode::Loop,
                    {{.sound = "lion/step", .at = 0.1f}, {.sound = "lion/roar", .atStart = true}}),
               clip("pounce", 0.4f, WrapMode::Once, {{.sound = "lion/attack", .at = 0.0f}})};
    a.play("run");
    run(2.0f);
    EXPECT_EQ(count("lion/step", "Lion: clip run"), 4) << "one footfall a pass";
    EXPECT_EQ(count("lion/roar"), 1) << "a start cue does not come back with the loop";
    a.play("run");
    run(0.5f);
    EXPECT_EQ(count("lion/roar"), 1) << "asking for the clip that runs does not start it again";
    EXPECT_EQ(count("lion/step"), 5);

    a.play("pounce");
    run(1.0f);
    a.play("pounce");  // a clip played once plays again when asked for after its end
    run(1.0f);
    EXPECT_EQ(count("lion/attack", "Lion: clip pounce"), 2);

    world.engine().setTimeScale(0.0f);
    a.play("run");
    run(1.0f);
    // Still five, which also shows that run made no steps while pounce was playing.
    EXPECT_EQ(count("lion/step"), 5) << "a paused clip does not move on";
}

// Between cues the step keeps the clip time before which none can play, and looks no closer until
// the clip gets there. A cue must still play on just the frames whose clip time passes it, worked
// out afresh here for every frame: through a change of clip, a start again, a pause, a jump an hour
// into the loop (where the clock's float is coarse) and a clip that plays once.
TEST_F(EventSoundsStep, ACuePlaysOnTheFramesThatPassItsTime) {
    Animation& a = scene.createObject({.name = "Lion"}).add<Animation>();
    a.clips = {clip("walk", 0.7f, WrapMode::Loop,
                    {{.sound = "lion/step", .at = 0.35f}, {.sound = "prey/step", .at = 0.6f}}),
               clip("trot", 0.5f, WrapMode::Loop, {{.sound = "lion/step", .at = 0.05f}}),
               clip("pounce", 0.4f, WrapMode::Once, {{.sound = "prey/step", .at = 0.3f}})};
    // Whether a cue at clip time `at` is passed going from `from` to `to` seconds into the clip: on
    // a loop, by the last pass through `at` that `to` reached.
    const auto passes = [](const Clip& c, float at, float from, float to) {
        if (c.wrap != WrapMode::Loop) return from < at && at <= to;
        const float pass = std::floor((to - at) / c.length);
        return pass >= 0.0f && at + pass * c.length > from;
    };
    std::vector<std::uint64_t> expected, heard;
    std::uint64_t heardUpTo = 0;
    float lastFrame = 0.0f;  // the clip's time at the end of the frame before
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const Clip* before = a.current();
            const int starts = a.starts();
            world.engine().runFrame();
            const bool started = a.current() != before || a.starts() != starts;
            for (const SoundCue& cue : a.current()->sounds)
                if (passes(*a.current(), cue.at, started ? -1.0f : lastFrame, a.elapsed()))
                    expected.push_back(world.engine().clock().frame);
            lastFrame = a.elapsed();
        }
        for (const PlayedSound& p : world.audio().played())
            if (p.frame > heardUpTo) heard.push_back(p.frame);
        heardUpTo = world.engine().clock().frame;
    };
    a.play("walk");
    frames(200);
    a.play("trot");
    frames(90);
    a.play("walk");
    frames(50);
    a.play("trot");
    a.play("walk");  // started again within one frame
    frames(50);
    world.engine().setTimeScale(0.0f);
    frames(30);
    world.engine().setTimeScale(1.0f);
    frames(60);
    a.advance(3600.0f);
    frames(300);
    a.play("pounce");
    frames(60);
    ASSERT_GT(expected.size(), 20u);
    EXPECT_EQ(heard, expected);
}

TEST_F(EventSoundsStep, ACueFarFromTheListenerIsQuieter) {
    scene.createObject({.name = "Camera"}).add<AudioListener>();
    // The two objects differ only in distance, 5 against 48. Beyond the near distance the gain
    // falls as near distance over distance, so twice as far is half as loud.
    SceneObject& near = scene.createObject({.name = "Near", .position = {0, 0, 5}});
    SceneObject& far = scene.createObject({.name = "Far", .position = {0, 0, 48}});
    for (SceneObject* o : {&near, &far}) {
        Animation& a = o->add<Animation>();
        a.clips = {clip("bleat", 2.0f, WrapMode::Once, {{.sound = "prey/sheep", .atStart = true}})};
        a.play("bleat");
    }
    world.engine().runFrame();
    const Mixer& mixer = world.audio().mixer();
    std::vector<float> gains;
    // The log holds no gain and the cues hand back no voice id, so the voices are found by trying
    // ids from 1 upwards. An id with no voice gives nothing and is passed over.
    for (VoiceId v = 1; v <= 4 * Mixer::kVoiceSlots; ++v)  // the first generations of every slot
        if (auto voice = mixer.voice(v); voice && voice->sound->id == "prey/sheep")
            gains.push_back(voice->gain);
    ASSERT_EQ(gains.size(), 2u);
    // Both voices play the same sound and cannot be told apart by it. After sorting, the smaller
    // gain is the far one.
    std::sort(gains.begin(), gains.end());
    EXPECT_FLOAT_EQ(gains[1], 1.0f) << "within the near distance";
    EXPECT_FLOAT_EQ(gains[0], EventSounds::kNearDistance / 48.0f);
}

TEST_F(EventSoundsStep, ButtonsClickAndAPanelSoundsWhenItComesIntoView) {
    Button& button = scene.createObject({.name = "PauseButton"}).add<Button>();
    SceneObject& screen = scene.createObject({.name = "LaveledSuccess"});
    Panel& panel = screen.add<Panel>();
    panel.alpha = 0.0f;
    screen.add<PanelSound>().sound = "ui/success";
    SceneObject& shownAtStart = scene.createObject({.name = "GamePlayPanel"});
    shownAtStart.add<Panel>();
    shownAtStart.add<PanelSound>().sound = "ui/failed";
    world.engine().runFrame();

    button.click();
    button.click();
    world.engine().runFrame();
    EXPECT_EQ(count("ui/click", "PauseButton: click"), 1) << "clicks of one frame sound once";
    button.click();
    run(0.1f);
    EXPECT_EQ(count("ui/click"), 2);
    Button& later = scene.createObject({.name = "LaterButton"}).add<Button>();
    run(0.1f);
    later.click();
    world.engine().runFrame();
    EXPECT_EQ(count("ui/click", "LaterButton: click"), 1) << "a button that came after the others";

    panel.alpha = 1.0f;
    run(0.5f);
    panel.alpha = 0.0f;
    world.engine().runFrame();
    panel.alpha = 1.0f;
    world.engine().runFrame();
    EXPECT_EQ(count("ui/success", "LaveledSuccess: shown"), 2) << "each time it comes into view";
    EXPECT_EQ(count("ui/failed"), 0) << "a panel shown from the start sounds nothing";
}

// The step keeps its list of the animations and panels it watches while no object or component
// comes, goes or is switched: a clip or a panel that comes later, or is switched off and on again,
// is heard from the next frame on, and one switched off is not.
TEST_F(EventSoundsStep, AnimationsAndPanelsAreHeardAsTheyComeAndGo) {
    world.engine().runFrame();
    SceneObject& sheep = scene.createObject({.name = "Sheep"});
    Animation& a = sheep.add<Animation>();
    a.clips = {clip("bleat", 0.5f, WrapMode::Loop, {{.sound = "prey/sheep", .atStart = true}}),
               clip("graze", 0.5f, WrapMode::Loop, {{.sound = "prey/step", .at = 0.25f}})};
    a.play("bleat");
    world.engine().runFrame();
    EXPECT_EQ(count("prey/sheep"), 1) << "an animation that came later";

    sheep.setActive(false);
    a.play("graze");
    run(1.0f);
    EXPECT_EQ(count("prey/step"), 0) << "an animation switched off";
    sheep.setActive(true);
    run(1.0f);
    EXPECT_EQ(count("prey/step"), 2) << "and on again";
    a.setEnabled(false);
    run(1.0f);
    EXPECT_EQ(count("prey/step"), 2) << "an Animation switched off";

    SceneObject& screen = scene.createObject({.name = "LaveledSuccess", .active = false});
    Panel& panel = screen.add<Panel>();
    screen.add<PanelSound>().sound = "ui/success";
    run(0.1f);
    screen.setActive(true);
    world.engine().runFrame();
    EXPECT_EQ(count("ui/success"), 1) << "a panel that came later, shown when switched on";
    panel.alpha = 0.0f;
    world.engine().runFrame();
    panel.alpha = 1.0f;
    world.engine().runFrame();
    EXPECT_EQ(count("ui/success"), 2);
}

TEST(ShippedClipSounds, EveryCueOfTheShippedClipsNamesOneOfTheGamesSounds) {
    MemoryStore store;
    World world{store};
    int cues = 0;
    for (const std::string& id : test_support::assetIdsIn(world.content().root(), "clips")) {
        // The cast gives null both for an asset that is missing and for one that is not a Clip,
        // and the assertion catches either before the cues are read.
        const auto clip = std::dynamic_pointer_cast<Clip>(world.content().asset("clip", id));
        ASSERT_TRUE(clip) << id;
        for (const SoundCue& cue : clip->sounds) {
            EXPECT_NE(findSound(cue.sound), nullptr) << "clip:" << id << " asks for \"" << cue.sound << "\"";
            ++cues;
        }
    }
    // Without this the test would pass with nothing checked if no clip were found or none had a
    // cue.
    EXPECT_GT(cues, 0);
}

}  // namespace
