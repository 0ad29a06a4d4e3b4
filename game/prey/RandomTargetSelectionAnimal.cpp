#include "game/prey/RandomTargetSelectionAnimal.h"

#include "platform/anim/Animation.h"
#include "platform/engine/SceneObject.h"

namespace prowl::game {

RandomTargetSelectionAnimal::RandomTargetSelectionAnimal() {
    Run.setLabel("RandomTargetSelectionAnimal.Run");
    walk.setLabel("RandomTargetSelectionAnimal.walk");
}

void RandomTargetSelectionAnimal::showGait(bool running) {
    const Clip& clip = running ? *Run : *walk;
    object().require<Animation>().play(clip.name);
}

}  // namespace prowl::game
