// The sound device through OpenAL: OpenAL Soft on the desktop, Emscripten's OpenAL (over Web
// Audio) in the browser. Every sound is synthesised and uploaded as the device opens; each voice
// slot is one OpenAL source, non-positional, at the listener.

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace prowl {
namespace {

class OpenAlDevice final : public AudioDevice {
  public:
    // The default device, or nullptr with the reason in `error`.
    static std::unique_ptr<OpenAlDevice> open(std::string& error) {
        ALCdevice* device = alcOpenDevice(nullptr);
        if (!device) {
            error = "no sound device";
            return nullptr;
        }
        ALCcontext* context = alcCreateContext(device, nullptr);
        if (!context || !alcMakeContextCurrent(context)) {
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
            error = "the sound device would not start";
            return nullptr;
        }
        auto opened = std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context));
        if (alGetError() != AL_NO_ERROR) {
            error = "the sound device could not take the game's sounds";
            return nullptr;
        }
        return opened;
    }

    ~OpenAlDevice() override {
        alDeleteSources(kVoiceSlots, sources_.data());
        for (const Buffer& b : buffers_) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    VoiceId play(const SoundSpec& sound, bool loop, float gain) override {
        const ALuint buffer = bufferOf(sound);
        if (!buffer) return 0;
        for (int slot = 0; slot < kVoiceSlots; ++slot) {
            const ALuint source = sources_[static_cast<std::size_t>(slot)];
            if (sounding(source)) continue;
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            alSourcef(source, AL_GAIN, clampGain(gain));
            alSourcePlay(source);
            return voiceId(slot, ++generations_[static_cast<std::size_t>(slot)]);
        }
        return 0;
    }

    void setGain(VoiceId voice, float gain) override {
        if (const ALuint source = sourceOf(voice)) alSourcef(source, AL_GAIN, clampGain(gain));
    }
    void stop(VoiceId voice) override {
        if (const ALuint source = sourceOf(voice)) alSourceStop(source);
    }
    bool playing(VoiceId voice) const override {
        const ALuint source = sourceOf(voice);
        return source && sounding(source);
    }
    // OpenAL plays on its own; nothing to count.
    void update(float) override {}

  private:
    struct Buffer {
        const SoundSpec* sound;
        ALuint id;
    };

    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alGenSources(kVoiceSlots, sources_.data());
        for (ALuint source : sources_) alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        for (const SoundSpec& sound : gameSounds()) buffers_.push_back({&sound, upload(sound)});
    }

    static ALuint upload(const SoundSpec& sound) {
        const std::vector<float> samples = synthesize(sound, kSoundSampleRate);
        std::vector<ALshort> pcm(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            pcm[i] = static_cast<ALshort>(std::lround(samples[i] * 32767.0f));
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                     kSoundSampleRate);
        return id;
    }

    ALuint bufferOf(const SoundSpec& sound) const {
        for (const Buffer& b : buffers_)
            if (b.sound == &sound || b.sound->id == sound.id) return b.id;
        return 0;
    }

    ALuint sourceOf(VoiceId voice) const {
        if (voice == 0) return 0;
        const auto slot = static_cast<std::size_t>(slotOf(voice));
        return voiceId(static_cast<int>(slot), generations_[slot]) == voice ? sources_[slot] : 0;
    }

    static bool sounding(ALuint source) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::array<ALuint, kVoiceSlots> sources_{};
    std::array<std::uint32_t, kVoiceSlots> generations_{};
    std::vector<Buffer> buffers_;
};

}  // namespace

std::unique_ptr<AudioDevice> openDefaultAudioDevice(DevLog& log) {
    std::string error;
    if (auto device = OpenAlDevice::open(error)) return device;
    log.write("sound: " + error + "; the game plays silently");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace prowl
