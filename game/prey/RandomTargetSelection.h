#pragma once
// RandomTargetSelection: the prey controller of prey animated through an animator controller.
// It puts animatorcontrollerRun on `animator` while the prey runs and animatorcontrollerwalk
// otherwise; the Animator leaves a controller it already has running.

#include <string_view>

#include "game/prey/PreyController.h"
#include "platform/anim/Animation.h"

namespace prowl::game {

class RandomTargetSelection : public PreyController {
  public:
    static constexpr std::string_view kClassName = "RandomTargetSelection";

    Ref<Animator> animator;
    AssetRef<AnimatorController> animatorcontrollerRun;
    AssetRef<AnimatorController> animatorcontrollerwalk;

  protected:
    void showGait(bool running) override;
};

}  // namespace prowl::game
