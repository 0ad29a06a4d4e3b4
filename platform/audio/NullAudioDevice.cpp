/*
 * Tracks which sounds are playing without producing any samples: a slot is taken while its sound
 * pointer is set, and update() moves positions on and frees the slots of finished one-shots.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"

namespace prowl {

VoiceId NullAudioDevice::play(const SoundSpec& sound, bool loop, float gain) {
    for (int slot = 0; slot < kVoiceSlots; ++slot) {
        Voice& v = voices_[static_cast<std::size_t>(slot)];
        if (v.sound) continue;
        // The old generation is read before the slot is overwritten, so ids of its earlier voices
        // stop matching. Only the address of `sound` is kept, so it must outlive the voice.
        v = {&sound, loop, clampGain(gain), 0.0, v.generation + 1};
        return voiceId(slot, v.generation);
    }
    return 0;
}

NullAudioDevice::Voice* NullAudioDevice::findMutable(VoiceId voice) {
    if (voice == 0) return nullptr;
    Voice& v = voices_[static_cast<std::size_t>(slotOf(voice))];
    return v.sound && voiceId(slotOf(voice), v.generation) == voice ? &v : nullptr;
}

const NullAudioDevice::Voice* NullAudioDevice::find(VoiceId voice) const {
    return const_cast<NullAudioDevice*>(this)->findMutable(voice);
}

void NullAudioDevice::setGain(VoiceId voice, float gain) {
    if (Voice* v = findMutable(voice)) v->gain = clampGain(gain);
}

void NullAudioDevice::stop(VoiceId voice) {
    // The generation stays, for the next play() to count on from.
    if (Voice* v = findMutable(voice)) v->sound = nullptr;
}

void NullAudioDevice::update(float seconds) {
    for (Voice& v : voices_) {
        if (!v.sound) continue;
        v.position += seconds;
        if (v.position < v.sound->seconds) continue;
        // A loop keeps its overshoot: 2.25 s into a 2 s sound becomes 0.25 s.
        if (v.loop)
            v.position = std::fmod(v.position, static_cast<double>(v.sound->seconds));
        else
            v.sound = nullptr;
    }
}

int NullAudioDevice::playingCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound; }));
}

}  // namespace prowl
