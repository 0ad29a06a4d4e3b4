// The audio step on the null device: sources play from their objects through the mixer, follow
// their mute flag on every frame without losing their place, stop when their objects go, and
// every start is in the play log.

#include <gtest/gtest.h>

#include "app/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/FaultCheck.h"

using namespace prowl;

namespace {

// Runs whole engine frames over a World and reads the result from the mixer and the play log,
// without listening to any output. A test adds sources to the scene, changes their fields or calls
// play and stop, and then runs at least one frame, since that is when the audio step carries the
// change over to a voice. The voice is then looked up through voiceOf and the mixer.
class AudioStep : public ::testing::Test, public FaultCheck {
  protected:
    // Checks the engine's faults after each test, so a fault raised along the way is noticed even
    // where the test body does not look for one.
    void TearDown() override { checkFaults(world.engine()); }
    // The source is handed back before any frame has run, so a caller can still set volume or
    // playOnStart, or call stop, before it would start.
    AudioSource& source(const std::string& sound, bool loop = true, const std::string& name = "UICamera") {
        SceneObject& o = scene.createObject({.name = name});
        auto& s = o.add<AudioSource>();
        s.sound = sound;
        s.loop = loop;
        return s;
    }
    Mixer& mixer() { return world.audio().mixer(); }
    // Gives the voice as it is at the time of the call, or nothing when the source has none
    // playing. Look it up again after running frames.
    std::optional<Mixer::Voice> voice(const AudioSource& s) {
        return mixer().voice(world.audio().voiceOf(s));
    }
    // A voice's position counts samples, so dividing by the sample rate gives seconds.
    static double seconds(const Mixer::Voice& v) {
        return static_cast<double>(v.position) / Mixer::kSampleRate;
    }
    // Rounds to the nearest frame, so a product that lands just under a whole number does not lose
    // one. A quarter of a second is 15 frames.
    void run(float seconds) { world.engine().runFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

    // Members are built in the order they are declared, and each needs the one before it: the
    // world takes the store, and the scene comes from the world's engine.
    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(3);
};

TEST_F(AudioStep, ASourcePlaysOnStartAndHonoursItsMuteFlagEveryFrame) {
    AudioSource& ambience = source("ambience/savanna");
    ambience.volume = 0.7f;
    world.engine().runFrame();
    ASSERT_TRUE(voice(ambience));
    EXPECT_EQ(voice(ambience)->sound->id, "ambience/savanna");
    EXPECT_EQ(voice(ambience)->bus, Bus::Ambience);
    EXPECT_TRUE(voice(ambience)->loop);
    EXPECT_FLOAT_EQ(voice(ambience)->gain, 0.7f);

    ambience.mute = true;
    run(1.0f);
    ASSERT_TRUE(voice(ambience)) << "a muted source keeps playing";
    EXPECT_FLOAT_EQ(voice(ambience)->gain, 0.0f);
    // Taken while the source is still muted. After one more frame the position must be higher,
    // which a voice restarted by unmuting would fail.
    const double mutedAt = seconds(*voice(ambience));

    ambience.mute = false;
    world.engine().runFrame();
    EXPECT_FLOAT_EQ(voice(ambience)->gain, 0.7f);
    EXPECT_GT(seconds(*voice(ambience)), mutedAt) << "unmuted where it had got to, not from the start";
    EXPECT_EQ(mixer().playingCount(), 1);
}

TEST_F(AudioStep, MuteAndVolumeChangesReachTheVoiceWhileTheGameIsPaused) {
    AudioSource& ambience = source("ambience/savanna");
    world.engine().runFrame();
    // Frames still run at a time scale of 0, and the audio step must go on reading the sources in
    // them.
    world.engine().setTimeScale(0.0f);
    ambience.mute = true;
    world.engine().runFrame();
    EXPECT_FLOAT_EQ(voice(ambience)->gain, 0.0f);
    ambience.mute = false;
    ambience.volume = 0.25f;
    const double before = seconds(*voice(ambience));
    world.engine().runFrame();
    EXPECT_FLOAT_EQ(voice(ambience)->gain, 0.25f);
    EXPECT_GT(seconds(*voice(ambience)), before) << "sound runs on real time";
}

TEST_F(AudioStep, ASoundPlayedOnceEndsAndIsNotPlayedAgain) {
    AudioSource& thud = source("prey/catch", false, "Limp");
    world.engine().runFrame();
    ASSERT_TRUE(voice(thud));
    run(0.5f);
    EXPECT_FALSE(voice(thud));
    // Looks once more a second after the end, because a source with playOnStart still set could be
    // started again by a later frame.
    run(1.0f);
    EXPECT_EQ(mixer().playingCount(), 0);
}

TEST_F(AudioStep, SourcesStopWithTheirObjects) {
    AudioSource& roar = source("lion/roar", true, "Roar");
    source("ambience/savanna");
    world.engine().runFrame();
    ASSERT_EQ(mixer().playingCount(), 2);

    roar.object().setActive(false);
    world.engine().runFrame();
    EXPECT_FALSE(voice(roar)) << "switched off";
    run(0.5f);
    roar.object().setActive(true);
    world.engine().runFrame();
    ASSERT_TRUE(voice(roar));
    EXPECT_LT(seconds(*voice(roar)), 0.05) << "switched on again: from its beginning";

    // The checks after this count voices and leave roar alone, since its object has been
    // destroyed. One voice is left, the ambience.
    scene.destroy(roar.object());
    world.engine().runFrame();
    EXPECT_EQ(mixer().playingCount(), 1) << "destroyed";

    world.engine().resetScene(4);
    world.engine().runFrame();
    EXPECT_EQ(mixer().playingCount(), 0) << "gone with its scene";
}

TEST_F(AudioStep, PlayAndStopAreHonouredAtTheEndOfTheFrame) {
    AudioSource& bite = source("lion/bite", false, "Lion");
    bite.playOnStart = false;
    run(0.25f);
    EXPECT_FALSE(voice(bite));

    bite.play();
    world.engine().runFrame();
    ASSERT_TRUE(voice(bite));
    // Six more frames put the first voice at least 0.1 seconds in. The limit of 0.05 below can
    // therefore be met only by a voice that began again.
    run(0.1f);
    bite.play();
    world.engine().runFrame();
    ASSERT_TRUE(voice(bite));
    EXPECT_LT(seconds(*voice(bite)), 0.05) << "played again from its beginning";
    EXPECT_EQ(mixer().playingCount(), 1) << "the first voice made way";

    AudioSource& ambience = source("ambience/savanna");
    // Called before the source has seen a frame, so it has to cancel the start that playOnStart
    // would bring.
    ambience.stop();
    run(0.5f);
    EXPECT_FALSE(voice(ambience)) << "stopped before it started: it stays silent";
}

TEST_F(AudioStep, AnUnknownSoundIsSaidOnceAndStaysSilent) {
    LogCapture log(world.engine().log());
    source("lion/meow", true, "A");
    source("lion/meow", true, "B");
    // Two sources over 30 frames give up to 60 chances to complain, yet one line is expected.
    run(0.5f);
    EXPECT_EQ(log.countContaining("no sound \"lion/meow\""), 1u);
    EXPECT_EQ(mixer().playingCount(), 0);
    EXPECT_EQ(world.engine().faultCount(), 0u);
}

TEST_F(AudioStep, ANewDevicePlaysTheVoicesOnFromWhereTheyAre) {
    AudioSource& ambience = source("ambience/savanna");
    run(0.5f);
    const double before = seconds(*voice(ambience));
    // The voices and their positions belong to the mixer, not to the device, so changing the
    // device in mid-play must neither restart nor double them.
    world.useAudioDevice(std::make_unique<CaptureAudioDevice>());
    world.engine().runFrame();
    ASSERT_TRUE(voice(ambience));
    EXPECT_GT(seconds(*voice(ambience)), before);
    EXPECT_EQ(mixer().playingCount(), 1);
}

TEST_F(AudioStep, EveryStartIsInThePlayLogWithItsFrameAndEvent) {
    AudioSource& bite = source("lion/bite", false, "Lion");
    bite.playOnStart = false;
    source("ambience/savanna");
    world.engine().runFrame();
    run(0.5f);
    bite.play();
    world.engine().runFrame();
    // Plays without a source and with no frame run afterwards, so the entry must be in the log as
    // soon as the call returns.
    world.audio().playOnce("ui/click", 1.0f, "Button PauseButton", world.engine());

    const auto& log = world.audio().played();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].sound, "ambience/savanna");
    EXPECT_NE(log[0].event.find("UICamera"), std::string::npos) << log[0].event;
    EXPECT_EQ(log[1].sound, "lion/bite");
    EXPECT_NE(log[1].event.find("Lion"), std::string::npos) << log[1].event;
    EXPECT_GT(log[1].frame, log[0].frame);
    EXPECT_EQ(log[2].sound, "ui/click");
    EXPECT_EQ(log[2].event, "Button PauseButton");
    // An unknown sound gives voice id 0, the id that stands for no voice.
    EXPECT_EQ(world.audio().playOnce("lion/meow", 1.0f, "nothing", world.engine()), 0u);
    EXPECT_EQ(log.size(), 3u) << "what could not play is not logged";
}

}  // namespace
