#include "game/prey/RandomTargetSelectionAnimal.h"

#include "platform/anim/Animation.h"
#include "platform/engine/SceneObject.h"

namespace prowl::game {

void RandomTargetSelectionAnimal::showGait(bool running) {
    const Clip& clip = running ? *Run : *walk;
    Animation& animation = object().require<Animation>();
    // Mostly the gait already showing: play would find it by its name and leave it running.
    if (animation.current() == &clip && !clip.finished(animation.elapsed())) return;
    animation.play(clip.name);
}

}  // namespace prowl::game
