/*
 * Restarts an animation's clock only on a real change: play leaves a clip still running alone, and
 * setController the controller already on, so repeating a request each frame doesn't hold the
 * animation at its start.
 */
#include "platform/anim/Animation.h"

#include "platform/engine/SceneObject.h"

namespace prowl {

void Animation::play(std::string_view name) {
    if (isPlaying(name)) return;
    for (const auto& clip : clips) {
        if (clip && clip->name == name) {
            start(clip);
            return;
        }
    }
    if (autoPlay && autoPlay->name == name) {
        start(autoPlay);
        return;
    }
    throw MissingReference("Animation on '" + object().name() + "' has no clip '" + std::string(name) + "'");
}

void Animation::start(const AssetRef<Clip>& clip) {
    current_ = clip;
    elapsed_ = 0.0f;
    ++starts_;
}

void Animator::setController(const AssetRef<AnimatorController>& controller) {
    // An empty reference throws here, before any field changes, so the old controller keeps
    // running.
    const AnimatorController& wanted = controller.require();
    if (controller_.get() == &wanted) return;
    controller_ = controller;
    elapsed_ = 0.0f;
    ++swaps_;
}

}  // namespace prowl
