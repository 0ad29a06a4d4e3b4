// The synthesised sounds: their lengths, their levels, the same samples every time, and an
// ambience that loops without a click.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Sounds.h"

using namespace prowl;

namespace {

// Largest magnitude in the buffer, so a negative swing counts as much as a positive one. An empty
// buffer gives 0, which then fails the lower bound on the peak.
float peakOf(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::abs(x));
    return peak;
}

// Root mean square over the half-open range [from, to). It divides by to - from, so the range must
// not be empty, and to may be at most s.size().
float rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const auto v = static_cast<double>(s[i]);
        sum += v * v;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

TEST(Sounds, EverySoundHasItsLengthAndIsHeardWithoutClipping) {
    ASSERT_EQ(gameSounds().size(), 15u);
    for (const SoundRecipe& sound : gameSounds()) {
        const std::vector<float> samples = synthesize(sound, kSoundSampleRate);
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(sound.seconds * kSoundSampleRate)))
            << sound.id;
        const float peak = peakOf(samples);
        EXPECT_GT(peak, 0.3f) << sound.id;
        EXPECT_LT(peak, 0.96f) << sound.id << " keeps headroom";
        // The comparison is exact, float by float, so a sound that drew on unseeded random numbers
        // or leftover state would fail.
        EXPECT_EQ(samples, synthesize(sound, kSoundSampleRate)) << sound.id << " is the same every time";
        EXPECT_EQ(findSound(sound.id), &sound);
    }
    EXPECT_EQ(findSound("lion/meow"), nullptr);
}

TEST(Sounds, TheAmbienceLoopsWithoutAClick) {
    const std::vector<float> s = synthesize(*findSound("ambience/savanna"), kSoundSampleRate);
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // A looping player goes from the last sample straight to the first, so this difference is the
    // step heard at the seam.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep)
        << "the seam is no bigger a step than the sound makes anyway";
    const std::size_t second = kSoundSampleRate;
    // The tolerance follows the opening loudness: if the first second measures 0.2, the last may
    // lie between 0.1 and 0.3.
    EXPECT_NEAR(rms(s, s.size() - second, s.size()), rms(s, 0, second), 0.5f * rms(s, 0, second))
        << "no jump in loudness across the seam";
}

TEST(Sounds, TheRoarRoarsThenQuietensSoALoopRoarsNowAndThen) {
    const std::vector<float> s = synthesize(*findSound("lion/roar"), kSoundSampleRate);
    const std::size_t roarEnd = 2 * kSoundSampleRate, quietFrom = 4 * kSoundSampleRate;
    EXPECT_GT(rms(s, 0, roarEnd), 10.0f * rms(s, quietFrom, s.size()));
}

}  // namespace
