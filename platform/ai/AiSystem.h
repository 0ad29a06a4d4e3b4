#pragma once
// The AI phase (frame order step 3): every AIRig that is enabled on an active object moves its
// body one step, fleeing from the nearest active object tagged "Player" and keeping out of the
// terrain's water and cliffs and the obstacles.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace prowl {

class Grounded;

class AiSystem : public System {
  public:
    // The tag of what the prey flee from: the lion.
    static constexpr std::string_view kThreatTag = "Player";
    void step(Scene& scene) override;

  private:
    // The threats of the scene of that revision: they change only when objects do.
    std::vector<SceneObject*> threats_;
    std::uint64_t threatsOf_ = 0;
    // Each rig's body's Grounded (or none), by the rig's handle index, as found while the scene's
    // revision and Component::switches() stay at the counts noted.
    struct Feet {
        std::uint32_t generation = 0;
        bool found = false;  // looked for
        const Grounded* feet = nullptr;
    };
    std::vector<Feet> feet_;
    std::uint64_t feetAt_ = 0, feetWith_ = 0;
};

}  // namespace prowl
