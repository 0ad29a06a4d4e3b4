// The default sound device: OpenAL where it finds an output, else the null device after saying so
// once. Each case runs in a process of its own, since OpenAL reads its driver choice once.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioDevice.h"

using namespace prowl;

namespace {

// Plays a looping and a one-shot sound on `device` and checks the AudioDevice contract; true
// when it holds.
bool keepsTheContract(AudioDevice& device) {
    const VoiceId ambience = device.play(*findSound("ambience/savanna"), true, 0.5f);
    const VoiceId click = device.play(*findSound("ui/click"), false, 1.0f);
    if (!ambience || !click || ambience == click || !device.playing(ambience)) return false;
    device.setGain(ambience, 0.0f);
    // The click (60 ms) ends by itself: in real time on OpenAL, by the count on the null device.
    for (int i = 0; i < 100 && device.playing(click); ++i) {
        device.update(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (device.playing(click) || !device.playing(ambience)) return false;
    device.stop(ambience);
    if (device.playing(ambience)) return false;
    const VoiceId again = device.play(*findSound("ambience/savanna"), true, 0.5f);
    return again && again != ambience && !device.playing(ambience) && device.playing(again);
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
            std::exit(device && keepsTheContract(*device) ? 0 : 1);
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
            std::exit(silent && saidOnce && keepsTheContract(*device) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
