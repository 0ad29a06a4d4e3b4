#pragma once
// The sounds of events that have no AudioSource of their own, found by watching the scene once a
// frame (in the audio step):
//   - the sound cues of the clips that Animations and Animators play (Clip::sounds): a cue at a
//     time plays on every pass through that time, a start cue when the clip is started;
//   - a Button's clicks: "ui/click";
//   - a PanelSound's panel coming into view (its alpha going up from 0): its sound.
// Cues of things in the world are quieter far from the AudioListener, as heard from it: full
// within kNearDistance, then falling with distance. Every sound goes into the play log with its
// event: "Lion: clip JumpAttack", "PauseButton: click", "LaveledSuccess: shown".

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace prowl {

class AudioSystem;
class Clip;
class Panel;
class Scene;

// Where the game hears from: the camera the player looks through.
class AudioListener : public Component {
  public:
    static constexpr std::string_view kClassName = "AudioListener";
};

// Plays `sound` when the Panel on its object comes into view.
class PanelSound : public Component {
  public:
    static constexpr std::string_view kClassName = "PanelSound";
    std::string sound;
    float volume = 1.0f;  // 0..1
};

class EventSounds {
  public:
    // Within this distance of the listener a sound is heard at its full volume, world units.
    static constexpr float kNearDistance = 12.0f;
    static constexpr std::string_view kClickSound = "ui/click";

    void step(Scene& scene, AudioSystem& audio);
    // A new scene: nothing seen yet.
    void clear() {
        listed_.reset();
        seen_.clear();
        buttonsSeen_.reset();
    }

  private:
    // What the last step saw of one component.
    struct Seen {
        std::uint32_t generation = 0;  // of the component's handle: another generation is another component
        const Clip* clip = nullptr;
        int starts = 0;        // clip starts, controller swaps, clicks or whether shown
        float elapsed = 0.0f;  // seconds since the clip started
        // While the clip and its starts stay, no cue of it plays before the clip's time reaches
        // this: most frames of a clip cross no cue, and are told so by one comparison.
        float quietUntil = -std::numeric_limits<float>::infinity();
    };

    // The components looked at every frame, listed while the scene's revision and
    // Component::switches() stay (both move whenever an object or component comes, goes or is
    // switched on or off): the enabled Animations on active objects, then such Animators, for
    // their cues; every PanelSound, with its object's Panel and whether it is on.
    struct Stamp {
        std::uint64_t revision, switches;
        bool operator==(const Stamp&) const = default;
    };
    struct Cued {
        Component* on;
        bool animator;
    };
    struct Watched {
        PanelSound* sound;
        const Panel* panel;
        bool on;
    };
    void list(const Scene& scene);

    void clipCues(Scene& scene, AudioSystem& audio);
    void cuesOf(Component& on, const Clip* clip, int starts, float elapsed, const Vec3* listener,
                AudioSystem& audio);
    // The frames cuesOf cannot answer at a glance: a start, another clip, a cue's time near.
    void passedCues(Component& on, const Clip* clip, int starts, float elapsed, const Vec3* listener,
                    AudioSystem& audio);
    void clicks(Scene& scene, AudioSystem& audio);
    void panels(AudioSystem& audio);
    // The state kept for `c`, with whether this is its first sight.
    std::pair<Seen&, bool> seen(const Component& c);

    std::optional<Stamp> listed_;  // when cued_ and watched_ were made
    std::vector<Cued> cued_;
    std::vector<Watched> watched_;
    std::vector<Seen> seen_;  // by the slot of the component's handle
    std::string eventText_;   // what a cue sounds for, written in place each time
    // The buttons were last looked at when no button had been clicked since and no component
    // had come since: until either happens, they have nothing new to sound.
    struct ButtonsSeen {
        std::uint64_t clicks, switches;
        bool operator==(const ButtonsSeen&) const = default;
    };
    std::optional<ButtonsSeen> buttonsSeen_;
};

}  // namespace prowl
