// The audio step on the null device: sources play from their objects, follow their mute flag on
// every frame without losing their place, and stop when their objects go.

#include <gtest/gtest.h>

#include "app/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/MemoryStore.h"

using namespace prowl;

namespace {

class AudioStep : public ::testing::Test {
  protected:
    AudioSource& source(const std::string& sound, bool loop = true, const std::string& name = "UICamera") {
        SceneObject& o = scene.createObject({.name = name});
        auto& s = o.add<AudioSource>();
        s.sound = sound;
        s.loop = loop;
        return s;
    }
    NullAudioDevice& device() { return dynamic_cast<NullAudioDevice&>(world.audio().device()); }
    const NullAudioDevice::Voice* voice(const AudioSource& s) {
        return device().find(world.audio().voiceOf(s));
    }
    void run(float seconds) { world.engine().runFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(3);
};

TEST_F(AudioStep, ASourcePlaysOnStartAndHonoursItsMuteFlagEveryFrame) {
    AudioSource& ambience = source("ambience/savanna");
    ambience.volume = 0.7f;
    world.engine().runFrame();
    ASSERT_NE(voice(ambience), nullptr);
    EXPECT_EQ(voice(ambience)->sound->id, "ambience/savanna");
    EXPECT_TRUE(voice(ambience)->loop);
    EXPECT_FLOAT_EQ(voice(ambience)->gain, 0.7f);

    ambience.mute = true;
    run(1.0f);
    ASSERT_NE(voice(ambience), nullptr) << "a muted source keeps playing";
    EXPECT_FLOAT_EQ(voice(ambience)->gain, 0.0f);
    const double mutedAt = voice(ambience)->position;

    ambience.mute = false;
    world.engine().runFrame();
    EXPECT_FLOAT_EQ(voice(ambience)->gain, 0.7f);
    EXPECT_GT(voice(ambience)->position, mutedAt) << "unmuted where it had got to, not from the start";
    EXPECT_EQ(device().playingCount(), 1);
}

TEST_F(AudioStep, MuteAndVolumeChangesReachTheVoiceWhileTheGameIsPaused) {
    AudioSource& ambience = source("ambience/savanna");
    world.engine().runFrame();
    world.engine().setTimeScale(0.0f);
    ambience.mute = true;
    world.engine().runFrame();
    EXPECT_FLOAT_EQ(voice(ambience)->gain, 0.0f);
    ambience.mute = false;
    ambience.volume = 0.25f;
    const double before = voice(ambience)->position;
    world.engine().runFrame();
    EXPECT_FLOAT_EQ(voice(ambience)->gain, 0.25f);
    EXPECT_GT(voice(ambience)->position, before) << "sound runs on real time";
}

TEST_F(AudioStep, ASoundPlayedOnceEndsAndIsNotPlayedAgain) {
    AudioSource& thud = source("prey/catch", false, "Limp");
    world.engine().runFrame();
    ASSERT_NE(voice(thud), nullptr);
    run(0.5f);
    EXPECT_EQ(voice(thud), nullptr);
    run(1.0f);
    EXPECT_EQ(device().playingCount(), 0);
}

TEST_F(AudioStep, SourcesStopWithTheirObjects) {
    AudioSource& roar = source("lion/roar", true, "Roar");
    source("ambience/savanna");
    world.engine().runFrame();
    ASSERT_EQ(device().playingCount(), 2);

    roar.object().setActive(false);
    world.engine().runFrame();
    EXPECT_EQ(voice(roar), nullptr) << "switched off";
    run(0.5f);
    roar.object().setActive(true);
    world.engine().runFrame();
    ASSERT_NE(voice(roar), nullptr);
    EXPECT_LT(voice(roar)->position, 0.05) << "switched on again: from its beginning";

    scene.destroy(roar.object());
    world.engine().runFrame();
    EXPECT_EQ(device().playingCount(), 1) << "destroyed";

    world.engine().resetScene(4);
    world.engine().runFrame();
    EXPECT_EQ(device().playingCount(), 0) << "gone with its scene";
}

TEST_F(AudioStep, PlayAndStopAreHonouredAtTheEndOfTheFrame) {
    AudioSource& bite = source("lion/bite", false, "Lion");
    bite.playOnStart = false;
    run(0.25f);
    EXPECT_EQ(voice(bite), nullptr);

    bite.play();
    world.engine().runFrame();
    ASSERT_NE(voice(bite), nullptr);
    run(0.1f);
    bite.play();
    world.engine().runFrame();
    ASSERT_NE(voice(bite), nullptr);
    EXPECT_LT(voice(bite)->position, 0.05) << "played again from its beginning";
    EXPECT_EQ(device().playingCount(), 1) << "the first voice made way";

    AudioSource& ambience = source("ambience/savanna");
    ambience.stop();
    run(0.5f);
    EXPECT_EQ(voice(ambience), nullptr) << "stopped before it started: it stays silent";
}

TEST_F(AudioStep, AnUnknownSoundIsSaidOnceAndStaysSilent) {
    LogCapture log(world.engine().log());
    source("lion/meow", true, "A");
    source("lion/meow", true, "B");
    run(0.5f);
    EXPECT_EQ(log.countContaining("no sound \"lion/meow\""), 1u);
    EXPECT_EQ(device().playingCount(), 0);
    EXPECT_EQ(world.engine().faultCount(), 0u);
}

// A null device that notes in `stopped` each voice stopped on it, where a test can read it after
// the device has gone.
class NotingDevice final : public AudioDevice {
  public:
    explicit NotingDevice(int& stopped) : stopped_(stopped) {}
    VoiceId play(const SoundSpec& sound, bool loop, float gain) override {
        return inner_.play(sound, loop, gain);
    }
    void setGain(VoiceId voice, float gain) override { inner_.setGain(voice, gain); }
    void stop(VoiceId voice) override {
        if (inner_.playing(voice)) ++stopped_;
        inner_.stop(voice);
    }
    bool playing(VoiceId voice) const override { return inner_.playing(voice); }
    void update(float seconds) override { inner_.update(seconds); }

  private:
    NullAudioDevice inner_;
    int& stopped_;
};

TEST_F(AudioStep, ANewDeviceTakesOverThePlayingSources) {
    int stoppedOnFirst = 0;
    world.useAudioDevice(std::make_unique<NotingDevice>(stoppedOnFirst));
    source("ambience/savanna");
    world.engine().runFrame();
    world.useAudioDevice(std::make_unique<NullAudioDevice>());
    EXPECT_EQ(stoppedOnFirst, 1) << "the old device's voice stops before the device goes";
    world.engine().runFrame();
    EXPECT_EQ(device().playingCount(), 1);
}

}  // namespace
