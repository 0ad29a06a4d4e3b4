#pragma once
// AIRig: the AI package's component on a prey. It sits on the prey's object or, as in the prey
// prefabs, on a child object named "AI"; the game finds it with getInChildren<AIRig>(). The object
// it moves, its body, is the parent of the rig's object (the prey), or the rig's own object when
// that has no parent. Switching the rig's object off stops the AI: the prey stands where it is,
// and its memory keeps what it held. The tuning fields are set per species in the prey prefabs.

#include <string_view>

#include "platform/ai/AI.h"
#include "platform/engine/Component.h"

namespace prowl {

class AIRig : public Component {
  public:
    static constexpr std::string_view kClassName = "AIRig";
    float walkSpeed = 1.5f;       // world units per second
    float runSpeed = 6.0f;        // world units per second
    float alertDistance = 12.0f;  // a lion nearer than this makes the prey run
    float calmDistance = 20.0f;   // a lion farther than this lets it walk again
    float turnRate = 270.0f;      // degrees per second

    AI& ai() { return ai_; }
    const AI& ai() const { return ai_; }
    SceneObject& body() const;
    // The fields as the AI uses them: a negative value counts as 0, calmDistance as at least
    // alertDistance.
    AiTuning tuning() const;

  private:
    AI ai_;
};

}  // namespace prowl
