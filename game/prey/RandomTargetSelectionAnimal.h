#pragma once
// RandomTargetSelectionAnimal: the prey controller of prey animated by named clips. It plays the
// clip named like `Run` while the prey runs and the one named like `walk` otherwise, on the
// Animation component of its own object, looked up on every frame; a clip already playing is left
// running.

#include <string_view>

#include "game/prey/PreyController.h"
#include "platform/anim/Clip.h"

namespace prowl::game {

class RandomTargetSelectionAnimal : public PreyController {
  public:
    static constexpr std::string_view kClassName = "RandomTargetSelectionAnimal";

    AssetRef<Clip> Run;
    AssetRef<Clip> walk;

  protected:
    void showGait(bool running) override;
};

}  // namespace prowl::game
