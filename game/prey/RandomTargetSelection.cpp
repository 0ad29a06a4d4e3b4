#include "game/prey/RandomTargetSelection.h"

namespace prowl::game {

RandomTargetSelection::RandomTargetSelection() {
    animator.setLabel("RandomTargetSelection.animator");
    animatorcontrollerRun.setLabel("RandomTargetSelection.animatorcontrollerRun");
    animatorcontrollerwalk.setLabel("RandomTargetSelection.animatorcontrollerwalk");
}

void RandomTargetSelection::showGait(bool running) {
    animator->setController(running ? animatorcontrollerRun : animatorcontrollerwalk);
}

}  // namespace prowl::game
