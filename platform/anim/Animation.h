#pragma once
// The Animation component: plays one of its clips by name. A request for the clip already playing
// leaves it running from where it is; another clip replaces it and starts from its beginning.
// A clip of wrap Once that has played to its end is no longer playing: asking for it again plays
// it again. The pose step (AnimationSystem) moves the clips on and poses the models.

#include <string>
#include <string_view>

#include "platform/anim/Clip.h"
#include "platform/engine/Component.h"

namespace prowl {

class Animation : public Component {
  public:
    static constexpr std::string_view kClassName = "Animation";
    AssetList<Clip> clips;    // the clips it can play (content)
    AssetRef<Clip> autoPlay;  // played when the object first animates, if nothing played before

    // Plays the clip named `name` (one of `clips`, or `autoPlay`); throws MissingReference when the
    // component has no such clip.
    void play(std::string_view name);
    // The clip playing (nullptr before the first play), and its time in seconds since it started.
    const Clip* current() const { return current_.get(); }
    const AssetRef<Clip>& currentAsset() const { return current_; }
    std::string_view currentName() const {
        return current_ ? std::string_view(current_->name) : std::string_view();
    }
    float elapsed() const { return elapsed_; }
    bool isPlaying(std::string_view name) const {
        return current_ && current_->name == name && !current_->finished(elapsed_);
    }
    // Starts `autoPlay` when nothing has played yet; the pose step calls it as the object animates.
    void startAutoPlay() {
        if (!current_ && autoPlay) start(autoPlay);
    }
    // How many times a clip was started (not counting requests that left it running).
    int starts() const { return starts_; }
    // Moves the playing clip on by `dt` seconds of game time.
    void advance(float dt) { elapsed_ += dt; }

  private:
    void start(const AssetRef<Clip>& clip);

    AssetRef<Clip> current_;
    float elapsed_ = 0.0f;
    int starts_ = 0;
};

// The Animator component: shows the clip of its controller. Putting on the controller it already
// has leaves the animation running; another controller replaces it.
class Animator : public Component {
  public:
    static constexpr std::string_view kClassName = "Animator";

    const AssetRef<AnimatorController>& controller() const { return controller_; }
    // Throws MissingReference when `controller` is empty.
    void setController(const AssetRef<AnimatorController>& controller);
    // Content sets the first controller without counting a swap.
    void setInitialController(AssetRef<AnimatorController> controller) {
        controller_ = std::move(controller);
    }
    const Clip* currentClip() const { return controller_ ? controller_->clip.get() : nullptr; }
    float elapsed() const { return elapsed_; }
    int swaps() const { return swaps_; }
    void advance(float dt) { elapsed_ += dt; }

  private:
    AssetRef<AnimatorController> controller_;
    float elapsed_ = 0.0f;
    int swaps_ = 0;
};

}  // namespace prowl
