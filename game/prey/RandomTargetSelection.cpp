/*
 * Turns the base's running flag into one of two animator controllers.
 */
#include "game/prey/RandomTargetSelection.h"

namespace prowl::game {

void RandomTargetSelection::showGait(bool running) {
    animator->setController(running ? animatorcontrollerRun : animatorcontrollerwalk);
}

}  // namespace prowl::game
