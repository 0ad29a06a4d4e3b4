#pragma once
// Where the mixer's sound goes. A device pulls the Mixer as it needs samples. Backends: OpenAL
// (the window build), which streams the mixer's output to the machine's sound device; Web Audio
// (the web build), which queues it as buffers on the page's audio context; the null device, which
// plays silently and only moves the voices on, for headless runs, tests and any machine without a
// sound device; and the capture device, which keeps every sample it pulls, for tests and tools
// that listen to what the game plays (writeWav() saves it).

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/engine/DevLog.h"

namespace prowl {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // `seconds` of real time have passed since the last call (sound goes on while the game is
    // paused): takes from `mixer` what the device plays next.
    virtual void update(Mixer& mixer, double seconds) = 0;
};

// Plays silently: the voices move on by the time that passed, unmixed.
class NullAudioDevice final : public AudioDevice {
  public:
    void update(Mixer& mixer, double seconds) override { mixer.skip(seconds); }
};

// Mixes the time that passed and keeps the samples (mono, Mixer::kSampleRate a second).
class CaptureAudioDevice final : public AudioDevice {
  public:
    void update(Mixer& mixer, double seconds) override;
    const std::vector<float>& samples() const { return samples_; }

  private:
    std::vector<float> samples_;
    double carry_ = 0.0;  // the part of a sample still owed
};

// Writes `samples` (mono, -1..1) as a 16-bit PCM WAV file; false when the file cannot be written.
bool writeWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);

// The machine's sound device (OpenAL in a window, Web Audio on the page), or, when there is none
// (or this build has no sound device), a NullAudioDevice after one line in `log` saying that the
// game plays silently. For the window and web hosts, at start-up.
std::unique_ptr<AudioDevice> openDefaultAudioDevice(DevLog& log);

}  // namespace prowl
