// The default sound device: OpenAL where it finds an output, else the null device after saying so
// once. Each case runs in a process of its own, since OpenAL reads its driver choice once.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioDevice.h"

using namespace prowl;

namespace {

// Plays a looping and a one-shot sound through `device` for half a second of real time; true
// when the one-shot ended by itself and the loop went on.
bool playsTheMixer(AudioDevice& device) {
    Mixer mixer;
    const VoiceId ambience = mixer.play(*findSound("ambience/savanna"), Bus::Ambience, true, 0.5f);
    const VoiceId click = mixer.play(*findSound("ui/click"), Bus::Effects, false, 1.0f);
    for (int i = 0; i < 25; ++i) {
        device.update(mixer, 0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return !mixer.playing(click) && mixer.playing(ambience) && mixer.voice(ambience)->position > 0;
}

class DefaultAudioDevice : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DefaultAudioDevice, PlaysOnTheMachinesOutput) {
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_DRIVERS", "null", 1);  // OpenAL's silent output, present on every machine
            DevLog log;
            auto device = openDefaultAudioDevice(log);
            std::exit(device && playsTheMixer(*device) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DefaultAudioDevice, WithoutAnOutputPlaysSilentlyAfterSayingSoOnce) {
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            DevLog log;
            LogCapture said(log);
            auto device = openDefaultAudioDevice(log);
            const bool silent = dynamic_cast<NullAudioDevice*>(device.get()) != nullptr;
            const bool saidOnce = said.lines().size() == 1 && said.countContaining("plays silently") == 1;
            std::exit(silent && saidOnce && playsTheMixer(*device) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
