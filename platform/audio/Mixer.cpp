#include "platform/audio/Mixer.h"

// Sections: voices; volumes; mixing; the limiter.

#include <algorithm>
#include <cmath>

namespace prowl {
namespace {

// A gain within 0..1; NaN is silence.
float clampGain(float gain) {
    return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

VoiceId voiceId(std::size_t slot, std::uint32_t generation) {
    return generation * static_cast<VoiceId>(Mixer::kVoiceSlots) + static_cast<VoiceId>(slot) + 1;
}

// How far a voice's applied gain may move in one sample: silence to full in 5 ms.
constexpr float kGlidePerSample = 1.0f / (0.005f * static_cast<float>(Mixer::kSampleRate));

}  // namespace

// ---- voices ----

Mixer::Mixer() = default;

VoiceId Mixer::play(const SoundRecipe& sound, Bus bus, bool loop, float gain) {
    if (bus == Bus::Master) bus = Bus::Effects;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.voice.sound) continue;
        slot.voice = {.sound = &sound, .bus = bus, .loop = loop, .gain = clampGain(gain), .position = 0};
        ++slot.generation;
        slot.level = targetLevel(slot.voice);  // a sound starts at its level: its own attack shapes it
        slot.length = lengthOf(sound);
        return voiceId(i, slot.generation);
    }
    return 0;
}

Mixer::Slot* Mixer::find(VoiceId voice) {
    if (voice == 0) return nullptr;
    const std::size_t i = (voice - 1) % kVoiceSlots;
    Slot& slot = slots_[i];
    return slot.voice.sound && voiceId(i, slot.generation) == voice ? &slot : nullptr;
}

const Mixer::Slot* Mixer::find(VoiceId voice) const {
    return const_cast<Mixer*>(this)->find(voice);
}

void Mixer::setGain(VoiceId voice, float gain) {
    if (Slot* slot = find(voice)) slot->voice.gain = clampGain(gain);
}

void Mixer::stop(VoiceId voice) {
    if (Slot* slot = find(voice)) slot->voice.sound = nullptr;
}

std::optional<Mixer::Voice> Mixer::voice(VoiceId voice) const {
    const Slot* slot = find(voice);
    return slot ? std::optional<Voice>(slot->voice) : std::nullopt;
}

int Mixer::playingCount() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.voice.sound; }));
}

std::size_t Mixer::lengthOf(const SoundRecipe& sound) {
    return static_cast<std::size_t>(std::lround(sound.seconds * static_cast<float>(kSampleRate)));
}

void Mixer::moveOn(Slot& slot, std::size_t samples) {
    const std::size_t length = slot.length;
    slot.voice.position += samples;
    if (slot.voice.position < length) return;
    if (slot.voice.loop && length > 0)
        slot.voice.position %= length;
    else
        slot.voice.sound = nullptr;
}

// ---- volumes ----

void Mixer::setVolume(Bus bus, float volume) {
    volumes_[static_cast<std::size_t>(bus)] = clampGain(volume);
}

float Mixer::targetLevel(const Voice& v) const {
    return v.gain * volume(v.bus) * volume(Bus::Master);
}

// ---- mixing ----

const std::vector<float>& Mixer::samplesOf(const SoundRecipe& sound) {
    auto it = samples_.find(&sound);
    if (it == samples_.end()) it = samples_.emplace(&sound, synthesize(sound, kSampleRate)).first;
    return it->second;
}

void Mixer::render(std::span<float> out) {
    mix_.assign(out.size(), 0.0f);
    for (Slot& slot : slots_) {
        if (!slot.voice.sound) continue;
        const std::vector<float>& samples = samplesOf(*slot.voice.sound);
        const float target = targetLevel(slot.voice);
        std::size_t at = slot.voice.position;
        for (float& m : mix_) {
            if (at >= samples.size()) {
                if (!slot.voice.loop || samples.empty()) break;
                at = 0;
            }
            slot.level += std::clamp(target - slot.level, -kGlidePerSample, kGlidePerSample);
            m += samples[at++] * slot.level;
        }
        moveOn(slot, out.size());
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = limiter_(mix_[i]);
}

void Mixer::skip(double seconds) {
    if (!(seconds > 0.0)) return;
    skipCarry_ += seconds * kSampleRate;
    const double whole = std::floor(skipCarry_);
    skipCarry_ -= whole;
    const auto samples = static_cast<std::size_t>(whole);
    for (Slot& slot : slots_) {
        if (!slot.voice.sound) continue;
        slot.level = targetLevel(slot.voice);
        moveOn(slot, samples);
    }
}

// ---- the limiter ----
//
// The output is the input delayed by kLookAhead samples, times a gain. For each sample that comes
// in, `needed` is the gain that keeps it under the ceiling; `lowest` is the least needed gain over
// the kLookAhead + 1 samples up to it; the gain applied is the mean of the last kLookAhead + 1
// lowest values. Every one of those windows holds the sample going out, so that mean is never
// above its needed gain: the output cannot pass the ceiling, and the gain falls along a ramp
// instead of a step. The gain comes back up at the release rate, never faster than the mean allows.

Mixer::Limiter::Limiter() : release_(1.0f - std::exp(-1.0f / (0.1f * static_cast<float>(kSampleRate)))) {
    needed_.fill(1.0f);
    lowest_.fill(1.0f);
}

float Mixer::Limiter::operator()(float in) {
    if (!std::isfinite(in)) in = 0.0f;
    delay_[at_] = in;
    const float out = delay_[(at_ + 1) % delay_.size()];  // the sample kLookAhead samples back
    needed_[at_] = std::abs(in) > kCeiling ? kCeiling / std::abs(in) : 1.0f;
    lowest_[at_] = *std::min_element(needed_.begin(), needed_.end());
    at_ = (at_ + 1) % delay_.size();
    float mean = 0.0f;
    for (float g : lowest_) mean += g;
    mean /= static_cast<float>(lowest_.size());
    gain_ = std::min(mean, gain_ + (1.0f - gain_) * release_);
    return std::clamp(out * gain_, -kCeiling, kCeiling);
}

}  // namespace prowl
