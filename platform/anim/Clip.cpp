/*
 * Maps the time since a clip started to a time inside the clip, and a time to a track's value.
 * sample() has spanAt() pick the two keys around the time and blends them; equal indices mean one
 * key is held.
 */
#include "platform/anim/Clip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/PortableMath.h"

namespace prowl {

Track::Span Track::spanAt(float time) const {
    const std::size_t last = keys.size() - 1;
    if (time <= keys.front().time) return {0, 0, 0.0f};
    if (!(time < keys.back().time)) return {last, last, 0.0f};  // a time that is no number too
    // The returns above leave a time strictly between first and last key, so `next` has a key
    // before it. Keys at 0, 1 and 3 with time 1.5 give {1, 2, 0.25}.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const auto to = static_cast<std::size_t>(next - keys.begin());
    const Keyframe& a = keys[to - 1];
    const float span = next->time - a.time;
    return {to - 1, to, span > 0.0f ? (time - a.time) / span : 0.0f};
}

Vec3 Track::sample(float time) const {
    if (keys.empty()) return Vec3(0.0f);
    const Span s = spanAt(time);
    if (s.from == s.to) return keys[s.from].value;
    const Vec3 a = keys[s.from].value;
    return a + (keys[s.to].value - a) * s.along;
}

float Clip::localTime(float elapsed) const {
    if (length <= 0.0f) return 0.0f;
    switch (wrap) {
        case WrapMode::Loop:
            // Elapsed 2.5 in a clip of length 1 gives 0.5.
            return portable::fmod(std::max(elapsed, 0.0f), length);
        case WrapMode::Once:
        case WrapMode::Clamp:
            return std::clamp(elapsed, 0.0f, length);
    }
    return 0.0f;
}

}  // namespace prowl
