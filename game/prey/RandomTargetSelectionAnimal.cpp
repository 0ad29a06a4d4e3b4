#include "game/prey/RandomTargetSelectionAnimal.h"

#include "platform/anim/Animation.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace prowl::game {

Animation& RandomTargetSelectionAnimal::animation() {
    const std::uint64_t revision = scene().revision(), switches = Component::switches();
    if (!animation_ || foundAt_ != revision || foundWith_ != switches) {
        animation_ = &object().require<Animation>();
        foundAt_ = revision;
        foundWith_ = switches;
    }
    return *animation_;
}

void RandomTargetSelectionAnimal::showGait(bool running) {
    const Clip& clip = running ? *Run : *walk;
    Animation& animation = this->animation();
    // Mostly the gait already showing: play would find it by its name and leave it running.
    if (animation.current() == &clip && !clip.finished(animation.elapsed())) return;
    animation.play(clip.name);
}

}  // namespace prowl::game
