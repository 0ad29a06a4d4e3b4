#pragma once
// The one mixer of the game: every sound that plays is a voice here, on a bus (effects or
// ambience) under the master volume, and the mixer makes the samples a sound device plays:
//   sum over voices of (sample x voice gain x bus volume x master volume), then a limiter.
// The limiter looks ahead a little over a millisecond and lowers the gain smoothly before a peak,
// so however many loud sounds play at once the output stays within [-kCeiling, kCeiling] without
// clipping; it lets the gain back up over a tenth of a second. Gain changes (a mute, a volume
// setting) glide over a few milliseconds, so they do not click.
//
// A device pulls the mixer: render() mixes the next samples (the OpenAL device, a capture for
// tests and tools), skip() only moves the voices on by a stretch of time (the silent device, so
// headless runs pay nothing for mixing). A sound's samples are synthesised the first time it is
// rendered. Volumes are 0..1; the settings show them as 0..100 %.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/Sounds.h"

namespace prowl {

// A playing voice: slot and generation, so the id of a voice that ended never names a new one.
// 0 is no voice.
using VoiceId = std::uint32_t;

class Mixer {
  public:
    static constexpr int kSampleRate = kSoundSampleRate;
    static constexpr int kVoiceSlots = 32;
    // The highest sample the mixer puts out.
    static constexpr float kCeiling = 0.95f;

    struct Voice {
        const SoundRecipe* sound = nullptr;
        Bus bus = Bus::Effects;
        bool loop = false;
        float gain = 0.0f;         // the voice's own gain, 0..1 (0 while its source is muted)
        std::size_t position = 0;  // samples into the sound
    };

    Mixer();

    // Starts `sound` from its beginning on `bus` (Effects or Ambience; Master is taken as Effects)
    // at `gain` (0..1). Returns its voice, or 0 when all kVoiceSlots voices are busy.
    VoiceId play(const SoundRecipe& sound, Bus bus, bool loop, float gain);
    // Sets a voice's gain (0..1); 0 keeps it playing silently. Ignores voices that have ended.
    void setGain(VoiceId voice, float gain);
    void stop(VoiceId voice);
    // Whether the voice still plays: a voice played once ends by itself.
    bool playing(VoiceId voice) const { return find(voice) != nullptr; }
    // The voice while it plays, else nullopt.
    std::optional<Voice> voice(VoiceId voice) const;
    int playingCount() const;

    // The volume of a bus, 0..1 (1 when the game starts); NaN is taken as 0.
    void setVolume(Bus bus, float volume);
    float volume(Bus bus) const { return volumes_[static_cast<std::size_t>(bus)]; }

    // Mixes the next out.size() samples (mono, kSampleRate a second) and moves the voices on.
    void render(std::span<float> out);
    // Moves the voices on by `seconds` without mixing.
    void skip(double seconds);

  private:
    struct Slot {
        Voice voice;
        std::uint32_t generation = 0;
        float level = 0.0f;      // the gain applied now, gliding toward gain x bus x master
        std::size_t length = 0;  // of the voice's sound, in samples
    };
    // Look-ahead peak limiter; see the header comment.
    class Limiter {
      public:
        Limiter();
        float operator()(float in);

      private:
        static constexpr std::size_t kLookAhead = 32;
        std::array<float, kLookAhead + 1> delay_{};
        std::array<float, kLookAhead + 1> needed_{};  // gain each sample needs to stay under the ceiling
        std::array<float, kLookAhead + 1> lowest_{};  // the least needed gain over the look-ahead window
        std::size_t at_ = 0;
        float gain_ = 1.0f;
        float release_;
    };

    Slot* find(VoiceId voice);
    const Slot* find(VoiceId voice) const;
    float targetLevel(const Voice& v) const;
    const std::vector<float>& samplesOf(const SoundRecipe& sound);
    static std::size_t lengthOf(const SoundRecipe& sound);
    void moveOn(Slot& slot, std::size_t samples);

    std::array<Slot, kVoiceSlots> slots_{};
    std::array<float, kBusCount> volumes_{1.0f, 1.0f, 1.0f};
    std::unordered_map<const SoundRecipe*, std::vector<float>> samples_;
    std::vector<float> mix_;
    Limiter limiter_;
    double skipCarry_ = 0.0;  // the part of a sample that skip() still owes
};

}  // namespace prowl
