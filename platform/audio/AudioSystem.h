#pragma once
// The audio step, run at the end of every frame: each AudioSource enabled on an active object
// gets a voice of the device: at once when it has playOnStart, or when it asks with play(). On
// every frame the voice's gain follows the source's volume, or 0 while the source is muted (the
// voice goes on silently). A source whose object is switched off or goes away is stopped; one
// switched on again with playOnStart plays again from its beginning. An unknown sound id is said
// once in the log and plays nothing.

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace prowl {

class AudioSystem final : public System {
  public:
    // `device` must outlive the system, or be replaced first.
    explicit AudioSystem(AudioDevice& device) : device_(&device) {}
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Moves to another device: every voice on the old one stops, and the sources start again on
    // the new one as if their objects had just been switched on.
    void setDevice(AudioDevice& device);
    AudioDevice& device() const { return *device_; }

    void step(Scene& scene) override;

    // The voice of `source`, 0 while it has none.
    VoiceId voiceOf(const AudioSource& source) const;

  private:
    struct Playing {
        Handle source;
        VoiceId voice;  // 0 when it ended, was stopped, or could not start
    };

    void update(AudioSource& source, Playing* playing, Engine& engine);
    void start(AudioSource& source, Playing* playing, Engine& engine);
    Playing* find(Handle source);
    void stopAll();

    AudioDevice* device_;
    std::vector<Playing> playing_;
    std::unordered_set<std::string> unknownSounds_;
};

}  // namespace prowl
