#include "platform/ui/PositionTween.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Widget.h"

namespace prowl {
namespace {
// Progress is a sum of frame steps: within this of an end counts as there, so a tween of n frames
// arrives on its n-th frame.
constexpr float kArrivalSlack = 1e-4f;
}  // namespace

Widget& PositionTween::widget() const {
    if (Widget* w = object().get<Widget>()) return *w;
    throw MissingReference(describe() + " has no Widget to move");
}

void PositionTween::play(int direction) {
    widget();
    direction_ = direction;
}

void PositionTween::advance(float seconds) {
    if (!playing()) return;  // play() made sure the widget is there
    // A NaN or non-positive duration fails the test and jumps to the end.
    const float step = duration > 0.0f ? seconds / duration : 1.0f;
    const float end = direction_ > 0 ? 1.0f : 0.0f;
    progress_ = std::clamp(progress_ + static_cast<float>(direction_) * step, 0.0f, 1.0f);
    if (std::abs(end - progress_) < kArrivalSlack) {
        progress_ = end;
        direction_ = 0;
    }
    widget().offset = glm::mix(from, to, progress_);
}

void TweenSystem::step(Scene& scene) {
    const Clock& clock = scene.engine().clock();
    const float realSeconds = static_cast<float>(clock.frameSeconds);
    scene.each<PositionTween>([&](PositionTween& tween) {
        if (tween.activeAndEnabled()) tween.advance(tween.realTime ? realSeconds : clock.deltaTime);
    });
}

}  // namespace prowl
