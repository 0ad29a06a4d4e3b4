#pragma once
// Where sound goes: an AudioDevice plays voices, each one of the game's sounds (Sounds.h) from its
// beginning, looping or once, at a gain. Two backends: OpenAL (the window and web builds) and the
// null device, which plays silently and keeps count of time, for headless runs, tests and any
// machine without a sound device. The AudioSystem drives a device from the scene's AudioSources.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/audio/Sounds.h"
#include "platform/engine/DevLog.h"

namespace prowl {

// A playing voice: slot and generation, so the id of a voice that ended never names a new one.
// 0 is no voice.
using VoiceId = std::uint32_t;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts `sound` from its beginning at `gain` (0..1). Returns its voice, or 0 when every voice
    // is busy.
    virtual VoiceId play(const SoundSpec& sound, bool loop, float gain) = 0;
    // Sets a voice's gain (0..1); 0 keeps it playing silently. Ignores voices that have ended.
    virtual void setGain(VoiceId voice, float gain) = 0;
    virtual void stop(VoiceId voice) = 0;
    // Whether the voice still plays: a voice played once ends by itself.
    virtual bool playing(VoiceId voice) const = 0;
    // `seconds` of real time have passed (sound goes on while the game is paused).
    virtual void update(float seconds) = 0;
};

// Voices in fixed slots, for both backends.
inline constexpr int kVoiceSlots = 32;
inline VoiceId voiceId(int slot, std::uint32_t generation) {
    return generation * kVoiceSlots + static_cast<VoiceId>(slot) + 1;
}
inline int slotOf(VoiceId voice) {
    return static_cast<int>((voice - 1) % kVoiceSlots);
}
// A gain within 0..1; NaN is silence.
inline float clampGain(float gain) {
    return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

// Plays silently: each voice only counts its time, so a voice played once ends when its sound
// would have, and tests can see every voice's sound, gain and position.
class NullAudioDevice final : public AudioDevice {
  public:
    struct Voice {
        const SoundSpec* sound = nullptr;  // nullptr while the slot is free
        bool loop = false;
        float gain = 0.0f;
        double position = 0.0;  // seconds into the sound
        std::uint32_t generation = 0;
    };

    VoiceId play(const SoundSpec& sound, bool loop, float gain) override;
    void setGain(VoiceId voice, float gain) override;
    void stop(VoiceId voice) override;
    bool playing(VoiceId voice) const override { return find(voice) != nullptr; }
    void update(float seconds) override;

    // The voice while it plays, else nullptr.
    const Voice* find(VoiceId voice) const;
    // Voices playing now.
    int playingCount() const;

  private:
    Voice* findMutable(VoiceId voice);

    std::array<Voice, kVoiceSlots> voices_{};
};

// The machine's sound device through OpenAL, or, when there is none (or this build has no
// OpenAL), a NullAudioDevice after one line in `log` saying that the game plays silently. For the
// window and web hosts, at start-up: the OpenAL device synthesises every sound as it opens.
std::unique_ptr<AudioDevice> openDefaultAudioDevice(DevLog& log);

}  // namespace prowl
