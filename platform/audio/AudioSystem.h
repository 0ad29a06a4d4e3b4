#pragma once
// The audio step, run at the end of every frame: each AudioSource enabled on an active object
// gets a voice of the mixer: at once when it has playOnStart, or when it asks with play(). On
// every frame the voice's gain follows the source's volume, or 0 while the source is muted (the
// voice goes on silently). A source whose object is switched off or goes away is stopped; one
// switched on again with playOnStart plays again from its beginning. An unknown sound id is said
// once in the log and plays nothing. Then the device takes the frame's sound from the mixer.
//
// The sounds of clips, buttons and panels are played by EventSounds in the same step, before the
// device takes its sound. Every sound that starts is written in the play log with the frame and the event it
// belongs to, so tests can check what played when, without listening.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EventSounds.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"

namespace prowl {

// One entry of the play log.
struct PlayedSound {
    std::uint64_t frame = 0;  // the engine frame it started in
    std::string sound;        // its id ("lion/roar")
    std::string event;        // what it sounds for ("Lion: AudioSource", "Lion: clip JumpAttack")
};

class AudioSystem final : public System {
  public:
    // The play log keeps the last this many entries.
    static constexpr std::size_t kPlayLogSize = 512;

    // `device` must outlive the system, or be replaced first.
    explicit AudioSystem(AudioDevice& device) : device_(&device) {}
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Moves to another device; the mixer's voices play on there from where they are.
    void setDevice(AudioDevice& device) { device_ = &device; }
    AudioDevice& device() const { return *device_; }
    // The one mixer: bus volumes (master, effects, ambience) are set here.
    Mixer& mixer() { return mixer_; }
    const Mixer& mixer() const { return mixer_; }

    void step(Scene& scene) override;
    void sceneLoaded(Scene&) override { events_.clear(); }

    // The voice of `source`, 0 while it has none.
    VoiceId voiceOf(const AudioSource& source) const;
    // Plays `sound` once on its bus at `gain` (0..1) for `event`, and logs it; 0 (after one log
    // line for an unknown id) when it cannot play.
    VoiceId playOnce(std::string_view sound, float gain, std::string_view event, Engine& engine);
    // What started, oldest first.
    const std::deque<PlayedSound>& played() const { return played_; }

  private:
    struct Playing {
        Handle source;
        VoiceId voice;  // 0 when it ended, was stopped, or could not start
    };

    void update(AudioSource& source, Playing* playing, Engine& engine);
    void start(AudioSource& source, Playing* playing, Engine& engine);
    const SoundRecipe* soundOrSay(std::string_view id, std::string_view who, Engine& engine);
    void note(std::string_view sound, std::string_view event, const Engine& engine);
    Playing* find(Handle source);
    void stopAll();

    AudioDevice* device_;
    Mixer mixer_;
    EventSounds events_;
    std::vector<Playing> playing_;
    std::unordered_set<std::string> unknownSounds_;
    std::deque<PlayedSound> played_;
};

}  // namespace prowl
