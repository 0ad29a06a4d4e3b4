// The mixer: what it puts out for one sound, for many loud sounds at once, and under the bus
// volumes; voices that end, loop, go silent and run out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"

using namespace prowl;

namespace {

// Drives a Mixer directly, with no engine or device, and judges the samples it puts out. A test
// starts voices, pulls a stretch of output through this helper, and measures it by its highest
// sample, by its average power, or by how long it stays at the ceiling. Rendering moves the voices
// on, so successive calls on one mixer continue the same sound. Tests that need only the passing
// of time use skip instead.
std::vector<float> render(Mixer& mixer, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * Mixer::kSampleRate));
    // In device-sized blocks, as the sound devices pull it.
    for (std::size_t at = 0; at < out.size(); at += 512)
        mixer.render(std::span<float>(out).subspan(at, std::min<std::size_t>(512, out.size() - at)));
    return out;
}

float peakOf(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::abs(x));
    return peak;
}

// The squares are summed in double, since adding tens of thousands of small values in float loses
// precision. The input must not be empty: zero divided by zero gives NaN.
float rmsOf(const std::vector<float>& s) {
    double sum = 0.0;
    for (float x : s) {
        const auto v = static_cast<double>(x);
        sum += v * v;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// The id must name an existing sound, because the pointer is dereferenced without a check.
const SoundRecipe& sound(std::string_view id) {
    return *findSound(id);
}

TEST(Mixer, OneSoundComesOutAsItIs) {
    Mixer mixer;
    mixer.play(sound("lion/bite"), Bus::Effects, false, 1.0f);
    const std::vector<float> out = render(mixer, 0.5);
    const std::vector<float> alone = synthesize(sound("lion/bite"), Mixer::kSampleRate);
    // Only the peaks are compared, so a short delay in the mixer's output would not matter.
    EXPECT_NEAR(peakOf(out), peakOf(alone), 0.01f) << "below the ceiling the limiter leaves it alone";
    EXPECT_EQ(mixer.playingCount(), 0) << "a sound played once ends";
}

TEST(Mixer, ManyLoudSoundsAtOnceStayUnderTheCeilingWithoutClipping) {
    Mixer mixer;
    // Sounds named more than once start on the same sample, so their waves line up and add in
    // full.
    for (std::string_view id : {"lion/roar", "lion/roar", "lion/bite", "prey/catch", "ui/click", "lion/roar"})
        mixer.play(sound(id), Bus::Effects, false, 1.0f);
    mixer.play(sound("ambience/savanna"), Bus::Ambience, true, 1.0f);
    const std::vector<float> out = render(mixer, 3.0);
    EXPECT_LE(peakOf(out), Mixer::kCeiling);
    EXPECT_GT(peakOf(out), 0.8f) << "loud, but within bounds";
    // Clipping flattens a wave's top into a run of samples at the bound; the limiter's gain is down
    // before the peak, so a peak touches the ceiling at a sample or two at most.
    int run = 0, longestRun = 0;
    // Counts neighbouring samples within 0.0001 of the ceiling. Two at the bound and then a lower
    // one give 1, 2, 0, which leaves the longest run at 2 and passes; a third in a row would fail.
    for (float x : out) {
        run = std::abs(x) > Mixer::kCeiling - 1e-4f ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_LE(longestRun, 2) << "no flat tops";
}

TEST(Mixer, BusVolumesScaleTheirSoundsUnderTheMaster) {
    struct Case {
        float master, effects, ambience;
        float effectsHeard, ambienceHeard;  // the part of each that comes out
    };
    // The part heard is the master volume times the bus volume: in the fourth row effects come to
    // 0.5 × 1 = 0.5 and ambience to 0.5 × 0.5 = 0.25.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},  {1.0f, 0.5f, 1.0f, 0.5f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
        {0.5f, 1.0f, 0.5f, 0.5f, 0.25f}, {0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
    };
    // Each measurement has a mixer of its own, so no earlier voice adds to it. The sound loops to
    // fill the whole second, and it plays at half gain because a limiter at work would spoil the
    // proportion between volume and output.
    auto rmsOfBus = [](const Case& c, const SoundRecipe& s, Bus bus) {
        Mixer mixer;
        mixer.setVolume(Bus::Master, c.master);
        mixer.setVolume(Bus::Effects, c.effects);
        mixer.setVolume(Bus::Ambience, c.ambience);
        mixer.play(s, bus, true, 0.5f);
        return rmsOf(render(mixer, 1.0));
    };
    const Case full = cases[0];
    const float effects = rmsOfBus(full, sound("lion/roar"), Bus::Effects);
    const float ambience = rmsOfBus(full, sound("ambience/savanna"), Bus::Ambience);
    for (const Case& c : cases) {
        // The tolerance is 2% of the full level and not of the expected one, which would shrink to
        // nothing in the rows that expect silence.
        EXPECT_NEAR(rmsOfBus(c, sound("lion/roar"), Bus::Effects), c.effectsHeard * effects, 0.02f * effects)
            << c.master << " " << c.effects;
        EXPECT_NEAR(rmsOfBus(c, sound("ambience/savanna"), Bus::Ambience), c.ambienceHeard * ambience,
                    0.02f * ambience)
            << c.master << " " << c.ambience;
    }
}

TEST(Mixer, ASilencedVoicePlaysOnUnheardAndAVolumeChangeGlides) {
    Mixer mixer;
    const VoiceId v = mixer.play(sound("ambience/savanna"), Bus::Ambience, true, 1.0f);
    render(mixer, 0.5);
    mixer.setGain(v, 0.0f);
    const std::vector<float> muted = render(mixer, 0.5);
    // The gain slides down instead of jumping: sound is still expected within the first 40
    // samples, and silence from sample 400 on.
    EXPECT_LT(peakOf(std::vector<float>(muted.begin() + 400, muted.end())), 1e-6f);
    EXPECT_GT(peakOf(std::vector<float>(muted.begin(), muted.begin() + 40)), 0.0f) << "no step to silence";
    // Half a second before muting and half a second after make one second, which is exactly
    // kSampleRate samples.
    EXPECT_EQ(mixer.voice(v)->position, static_cast<std::size_t>(Mixer::kSampleRate)) << "it went on unheard";
    // NaN must be caught on its own, since it compares false with every bound and slips through an
    // ordinary clamp. Here it becomes 0.
    mixer.setVolume(Bus::Master, std::nanf(""));
    EXPECT_EQ(mixer.volume(Bus::Master), 0.0f);
}

TEST(Mixer, VoicesEndLoopRunOutAndSkipWithoutMixing) {
    Mixer mixer;
    const VoiceId once = mixer.play(sound("ui/click"), Bus::Effects, false, 1.0f);
    const VoiceId loop = mixer.play(sound("ui/click"), Bus::Effects, true, 1.0f);
    mixer.skip(1.0);
    EXPECT_FALSE(mixer.playing(once));
    ASSERT_TRUE(mixer.playing(loop));
    mixer.stop(loop);
    EXPECT_FALSE(mixer.playing(loop));
    EXPECT_EQ(mixer.playingCount(), 0);

    // Both earlier voices are gone by now, so every slot is free and each of these plays must get
    // one.
    for (int i = 0; i < Mixer::kVoiceSlots; ++i)
        ASSERT_NE(mixer.play(sound("ui/click"), Bus::Effects, false, 1.0f), 0u);
    EXPECT_EQ(mixer.play(sound("ui/click"), Bus::Effects, false, 1.0f), 0u) << "every voice busy";
    // Relies on ui/click being shorter than 0.1 seconds, so that this frees the slots again.
    mixer.skip(0.1);
    const VoiceId fresh = mixer.play(sound("ui/click"), Bus::Effects, false, 1.0f);
    EXPECT_NE(fresh, 0u);
    // Slots are used again but ids are not. Otherwise code still holding the id of an ended voice
    // could stop a newer one or change its gain.
    EXPECT_NE(fresh, once) << "a new voice never takes an old one's id";
}

}  // namespace
