/*
 * Turns the base's running flag into a clip name and hands that to the Animation component.
 */
#include "game/prey/RandomTargetSelectionAnimal.h"

#include "platform/anim/Animation.h"
#include "platform/engine/SceneObject.h"

namespace prowl::game {

void RandomTargetSelectionAnimal::showGait(bool running) {
    // Only the chosen reference is dereferenced on a given frame.
    const Clip& clip = running ? *Run : *walk;
    object().require<Animation>().play(clip.name);
}

}  // namespace prowl::game
