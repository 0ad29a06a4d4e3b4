#include "platform/anim/Clip.h"

#include <algorithm>
#include <cmath>

namespace prowl {

Vec3 Track::sample(float time) const {
    if (keys.empty()) return Vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0.0f ? (time - prev->time) / span : 0.0f;
    return prev->value + (next->value - prev->value) * f;
}

float Clip::localTime(float elapsed) const {
    if (length <= 0.0f) return 0.0f;
    switch (wrap) {
        case WrapMode::Loop:
            return std::fmod(std::max(elapsed, 0.0f), length);
        case WrapMode::Once:
        case WrapMode::Clamp:
            return std::clamp(elapsed, 0.0f, length);
    }
    return 0.0f;
}

}  // namespace prowl
