#include "platform/audio/EventSounds.h"

// Sections: what was seen; the step; clip cues; button clicks; panels coming into view.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"

namespace prowl {
namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();

// Whether a cue at clip time `at` falls in (from, to] of the time since the clip started: for a
// looping clip on any pass through it.
bool crosses(const Clip& clip, float at, float from, float to) {
    if (clip.wrap != WrapMode::Loop || clip.length <= 0.0f) return from < at && at <= to;
    const float pass = std::floor((to - at) / clip.length);  // the last pass that reached `at`
    // A 2 s loop with its cue at 0.5, stepped from 2.4 to 2.6: pass is floor(2.1 / 2) = 1 and the
    // cue falls at 2.5, after 2.4, so it plays. A negative pass means the cue isn't reached yet. A
    // step that spans several passes still plays it once.
    return pass >= 0.0f && at + pass * clip.length > from;
}

// The clip time below which a cue at clip time `at` cannot play any more, for frames after one
// that ended at `to`: while the clip's time stays below it, crosses() answers no however far the
// frames before it went. Taken a little short of the next pass (by more than the rounding of
// crosses() can move a pass), and minus infinity, which leaves every frame to crosses(), where the
// last pass's rounding puts it at `to` or after it.
float quietUntil(const Clip& clip, float at, float to) {
    if (clip.wrap != WrapMode::Loop || clip.length <= 0.0f) return to < at ? at : kNever;
    const float pass = std::floor((to - at) / clip.length);
    const float margin = 1e-5f * (std::abs(to) + std::abs(at) + clip.length);
    if (!(at + pass * clip.length <= to - margin)) return -kNever;
    return at + (pass + 1.0f) * clip.length - margin;
}

float distanceGain(const SceneObject& object, const Vec3* listener) {
    if (!listener) return 1.0f;
    const float d = glm::distance(object.position(), *listener);
    // Beyond the near distance the gain falls as its inverse: at twice that distance it is 0.5.
    return d <= EventSounds::kNearDistance ? 1.0f : EventSounds::kNearDistance / d;
}

}  // namespace

// ---- what was seen ----

inline std::pair<EventSounds::Seen&, bool> EventSounds::seen(const Component& c) {
    const Handle h = c.handle();
    if (h.index >= seen_.size()) seen_.resize(h.index + 1);
    Seen& entry = seen_[h.index];
    const bool first = entry.generation != h.generation;
    if (first) entry = {.generation = h.generation};
    return {entry, first};
}

// ---- the step ----

void EventSounds::step(Scene& scene, AudioSystem& audio) {
    const Stamp now{scene.revision(), Component::switches()};
    if (listed_ != now) {
        list(scene);
        listed_ = now;
    }
    // Causes first: a click, then what it set going.
    clicks(scene, audio);
    panels(audio);
    clipCues(scene, audio);
}

// ---- clip cues ----

inline void EventSounds::cuesOf(Component& on, const Clip* clip, int starts, float elapsed,
                                const Vec3* listener, AudioSystem& audio) {
    // Most frames of a clip pass no cue, and get no further than this.
    const Handle h = on.handle();
    if (h.index < seen_.size()) {
        Seen& last = seen_[h.index];
        if (last.generation == h.generation && clip == last.clip && starts == last.starts &&
            elapsed < last.quietUntil) {
            last.elapsed = elapsed;
            return;
        }
    }
    passedCues(on, clip, starts, elapsed, listener, audio);
}

void EventSounds::list(const Scene& scene) {
    cued_.clear();
    watched_.clear();
    scene.each<Animation>([&](Animation& a) {
        if (a.activeAndEnabled()) cued_.push_back({&a, false});
    });
    scene.each<Animator>([&](Animator& a) {
        if (a.activeAndEnabled()) cued_.push_back({&a, true});
    });
    scene.each<PanelSound>([&](PanelSound& sound) {
        watched_.push_back({&sound, sound.object().get<Panel>(), sound.activeAndEnabled()});
    });
}

void EventSounds::clipCues(Scene& scene, AudioSystem& audio) {
    const AudioListener* ear = scene.findComponent<AudioListener>();
    const Vec3 at = ear ? ear->object().position() : Vec3(0.0f);
    const Vec3* listener = ear ? &at : nullptr;
    for (const Cued& c : cued_) {
        if (c.animator) {
            auto& a = static_cast<Animator&>(*c.on);
            cuesOf(a, a.currentClip(), a.swaps(), a.elapsed(), listener, audio);
        } else {
            auto& a = static_cast<Animation&>(*c.on);
            cuesOf(a, a.current(), a.starts(), a.elapsed(), listener, audio);
        }
    }
}

void EventSounds::passedCues(Component& on, const Clip* clip, int starts, float elapsed, const Vec3* listener,
                             AudioSystem& audio) {
    auto [last, first] = seen(on);
    const bool started = clip && (first ? starts > 0 : clip != last.clip || starts != last.starts);
    const float from = started ? -1.0f : last.elapsed;
    last.clip = clip;
    last.starts = starts;
    last.elapsed = elapsed;
    // The clock only goes on while the clip and its starts stay (a start is the only way back).
    last.quietUntil = kNever;
    if (clip)
        for (const SoundCue& cue : clip->sounds)
            if (!cue.atStart) last.quietUntil = std::min(last.quietUntil, quietUntil(*clip, cue.at, elapsed));
    if (!clip || clip->sounds.empty() || (first && !started)) return;
    std::optional<float> gain;  // worked out for the first cue that plays: most frames none does
    for (const SoundCue& cue : clip->sounds) {
        if (cue.atStart ? !started : !crosses(*clip, cue.at, from, elapsed)) continue;
        if (!gain) gain = distanceGain(on.object(), listener);
        eventText_.assign(on.object().name()).append(": clip ").append(clip->name);
        audio.playOnce(cue.sound, cue.volume * *gain, eventText_, on.engine());
    }
}

// ---- button clicks ----

void EventSounds::clicks(Scene& scene, AudioSystem& audio) {
    const ButtonsSeen now{Button::everyClick(), Component::switches()};
    if (buttonsSeen_ == now) return;
    buttonsSeen_ = now;
    scene.each<Button>([&](Button& b) {
        auto [last, first] = seen(b);
        if (!first && b.clicks() > last.starts)
            audio.playOnce(kClickSound, 1.0f, b.object().name() + ": click", b.engine());
        last.starts = b.clicks();
    });
}

// ---- panels coming into view ----

void EventSounds::panels(AudioSystem& audio) {
    for (const Watched& w : watched_) {
        const int shown = w.on && w.panel && w.panel->visible() ? 1 : 0;
        auto [last, first] = seen(*w.sound);
        if (!first && shown > last.starts)
            audio.playOnce(w.sound->sound, w.sound->volume, w.sound->object().name() + ": shown",
                           w.sound->engine());
        last.starts = shown;
    }
}

}  // namespace prowl
