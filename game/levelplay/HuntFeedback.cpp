#include "game/levelplay/HuntFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/levelplay/GamePlay.h"
#include "game/shared/ProcessValues.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PortableMath.h"
#include "platform/services/Haptics.h"

namespace prowl::game {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The kick: a quick push toward the lion that eases back, with a small drop and a jolt.
constexpr float kKickForward = 0.6f;  // world units at its deepest
constexpr float kKickDrop = 0.18f;
constexpr float kJoltHz = 16.0f;
constexpr float kJoltHeight = 0.05f;

// The flash and the pulse.
constexpr Vec3 kFlashColor{1.0f, 0.95f, 0.7f};
constexpr float kPulseHz = 2.0f;
constexpr float kPulseDim = 0.45f;     // the bar's colour at the pulse's low, as a share of its own
constexpr float kPulseBright = 0.35f;  // how far toward the flash colour at its high

}  // namespace

Vec3 HuntFeedback::kickAt(float seconds) {
    if (seconds < 0.0f || seconds >= kKickSeconds) return Vec3(0.0f);
    // Rises within a few hundredths of a second, then falls to nothing at kKickSeconds.
    const float rise = 1.0f - portable::exp(-seconds / 0.02f);
    const float fall = 0.5f + 0.5f * portable::cos(std::numbers::pi_v<float> * seconds / kKickSeconds);
    const float depth = rise * fall;
    const float jolt = kJoltHeight * portable::sin(kTau * kJoltHz * seconds) * fall;
    return {0.0f, -kKickDrop * depth + jolt, kKickForward * depth};
}

void HuntFeedback::onStart() {
    lastCount_ = object().require<GamePlay>().TotalEnmyes;
    barColor_ = hungerBar->color;
}

void HuntFeedback::onFrame() {
    const auto seconds = static_cast<float>(engine().clock().frameSeconds);
    clock_ += seconds;
    sinceCatch_ += seconds;
    const int count = object().require<GamePlay>().TotalEnmyes;
    if (count < lastCount_) caught();
    lastCount_ = count;
    camera->shake = kickAt(sinceCatch_);
    showBar();
}

void HuntFeedback::caught() {
    sinceCatch_ = 0.0f;
    if (auto* haptics = engine().findService<Haptics>()) haptics->vibrate(kBuzzMilliseconds);
}

void HuntFeedback::showBar() {
    Vec3 color = barColor_;
    if (shared::palyerhealth < kLowHungerShare * kFullHunger) {
        const float wave = 0.5f + 0.5f * portable::sin(kTau * kPulseHz * clock_);
        color = glm::mix(barColor_ * kPulseDim, glm::mix(barColor_, kFlashColor, kPulseBright), wave);
    }
    if (sinceCatch_ < kFlashSeconds) color = glm::mix(color, kFlashColor, 1.0f - sinceCatch_ / kFlashSeconds);
    hungerBar->color = color;
}

}  // namespace prowl::game
