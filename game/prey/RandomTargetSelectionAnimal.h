#pragma once
// RandomTargetSelectionAnimal: the prey controller of prey animated by named clips. It plays the
// clip named like `Run` while the prey runs and the one named like `walk` otherwise, on the
// Animation component of its own object (looked up again whenever the scene or a component's
// switch has changed, and on every frame while there is none); a clip already playing is left
// running.

#include <cstdint>
#include <string_view>

#include "game/prey/PreyController.h"
#include "platform/anim/Clip.h"

namespace prowl {
class Animation;
}

namespace prowl::game {

class RandomTargetSelectionAnimal : public PreyController {
  public:
    static constexpr std::string_view kClassName = "RandomTargetSelectionAnimal";

    AssetRef<Clip> Run;
    AssetRef<Clip> walk;

  protected:
    void showGait(bool running) override;

  private:
    Animation& animation();
    // The object's Animation as found at the scene's revision and Component::switches() noted.
    Animation* animation_ = nullptr;
    std::uint64_t foundAt_ = 0, foundWith_ = 0;
};

}  // namespace prowl::game
