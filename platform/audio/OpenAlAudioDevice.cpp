// The sound device through OpenAL Soft, for the desktop window. One streaming source plays the
// mixer's output: a few short buffers are queued, and each one OpenAL has finished is mixed anew
// and queued again. The queue is kept short (under a tenth of a second) so a sound follows its
// event closely; if the game stalls longer than that and the queue runs dry, the source starts
// again on fresh buffers.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace prowl {
namespace {

constexpr int kBufferCount = 4;
constexpr std::size_t kBufferSamples = 512;  // 23 ms at 22050 a second

class OpenAlDevice final : public AudioDevice {
  public:
    // The default device, or nullptr with the reason in `error`.
    static std::unique_ptr<OpenAlDevice> open(std::string& error) {
        ALCdevice* device = alcOpenDevice(nullptr);
        if (!device) {
            error = "no sound device";
            return nullptr;
        }
        // No auxiliary sends: the game mixes its own sound and plays no effects, and each of the
        // context's voices keeps filters for every send it may have (0.6 MiB for the two by default).
        const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
        ALCcontext* context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) {
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
            error = "the sound device would not start";
            return nullptr;
        }
        auto opened = std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context));
        if (alGetError() != AL_NO_ERROR) {
            error = "the sound device could not take the game's sound";
            return nullptr;
        }
        return opened;
    }

    ~OpenAlDevice() override {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(kBufferCount, buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    // OpenAL keeps its own time: what it has played is what gets mixed again.
    void update(Mixer& mixer, double) override {
        if (!started_) {
            for (ALuint buffer : buffers_) queue(mixer, buffer);
            alSourcePlay(source_);
            started_ = true;
            return;
        }
        ALint done = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &done);
        for (ALint i = 0; i < done; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            queue(mixer, buffer);
        }
        ALint state = AL_PLAYING;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(source_);  // ran dry: play on from the fresh buffers
    }

  private:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alGenSources(1, &source_);
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alGenBuffers(kBufferCount, buffers_.data());
    }

    void queue(Mixer& mixer, ALuint buffer) {
        mixer.render(mixed_);
        for (std::size_t i = 0; i < kBufferSamples; ++i)
            pcm_[i] = static_cast<ALshort>(std::lround(mixed_[i] * 32767.0f));
        alBufferData(buffer, AL_FORMAT_MONO16, pcm_.data(), static_cast<ALsizei>(sizeof pcm_),
                     Mixer::kSampleRate);
        alSourceQueueBuffers(source_, 1, &buffer);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    ALuint source_ = 0;
    std::array<ALuint, kBufferCount> buffers_{};
    std::array<float, kBufferSamples> mixed_{};
    std::array<ALshort, kBufferSamples> pcm_{};
    bool started_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> openDefaultAudioDevice(DevLog& log) {
    std::string error;
    if (auto device = OpenAlDevice::open(error)) return device;
    log.write("sound: " + error + "; the game plays silently");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace prowl
