#pragma once
// A keyframe clip on the named joints of a model. Clips are content ("clip:lion/bite",
// content/clips/lion/bite.json; AnimAssets.h gives the format) and are played by name on an
// Animation component, or through an animator controller on an Animator.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"

namespace prowl {

enum class WrapMode {
    Loop,   // wraps round to its beginning (gaits, idle)
    Once,   // plays to its end, then the model is back in its rest pose and the clip stops playing
    Clamp,  // plays to its end and holds its last pose while it stays the current clip (Die, limp)
};

struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    Vec3 value{0.0f};   // a position offset, or Euler angles in degrees
};

struct Track {
    enum class Channel { Position, Rotation };
    std::string joint;  // the name of the model joint it moves
    Channel channel = Channel::Rotation;
    std::vector<Keyframe> keys;  // sorted by time

    // Where `time` seconds falls among the keys: the key before it, the key after it and how far
    // it is from the one to the other, 0..1; one key twice before the first and after the last.
    struct Span {
        std::size_t from = 0, to = 0;
        float along = 0.0f;
    };
    Span spanAt(float time) const;  // keys not empty
    // The value at `time` seconds, linearly between keys, held before the first and after the last.
    Vec3 sample(float time) const;
};

// A sound the clip asks for: at a time of the clip, on every pass through it (a footfall, a
// crunch), or only when the clip is started (an alarm call). The audio step plays it.
struct SoundCue {
    std::string sound;     // a sound id ("lion/step")
    float at = 0.0f;       // seconds from the start of the clip
    bool atStart = false;  // when the clip starts only, not on every loop
    float volume = 1.0f;   // 0..1
};

class Clip : public Asset {
  public:
    static constexpr std::string_view kAssetKind = "clip";
    std::string name;  // the name it is played by ("bite")
    float length = 1.0f;
    WrapMode wrap = WrapMode::Loop;
    std::vector<Track> tracks;
    std::vector<SoundCue> sounds;

    // Clip-local time for `elapsed` seconds since it started, after wrapping.
    float localTime(float elapsed) const;
    // Whether a clip of wrap Once has played to its end after `elapsed` seconds.
    bool finished(float elapsed) const { return wrap == WrapMode::Once && elapsed >= length; }
};

// An animator controller: for Prowl's prey, a named gait with its looping clip.
class AnimatorController : public Asset {
  public:
    static constexpr std::string_view kAssetKind = "controller";
    std::string name;
    AssetRef<Clip> clip;
};

}  // namespace prowl
