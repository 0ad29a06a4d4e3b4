#pragma once
// LimpBody: on a caught prey's limp body, which the capture places where the prey stood: right
// under the biting lion. At its creation it moves to lie on the ground by the lion's jaws,
// kSideDegrees off its heading on the side the prey was caught, `clearance` from the lion's
// centre, lying across that line: the lion bites at its flank instead of standing in it, and the
// follow camera behind the lion sees it. A body that is not near the lion (further than clearance
// plus kNearSlack) stays where it was placed. Its Grounded component keeps it on the ground.

#include <string_view>

#include "platform/engine/Behaviour.h"

namespace prowl::game {

class LimpBody : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "LimpBody";
    // How much further than `clearance` from the lion a body may be and still be moved, world units.
    static constexpr float kNearSlack = 3.0f;
    // How far round from the lion's heading the body lies, degrees.
    static constexpr float kSideDegrees = 40.0f;

    // From the lion's centre to the body's, world units: half the lion's length and half the body's
    // width lying down.
    float clearance = 1.6f;

    void onCreate() override;
};

}  // namespace prowl::game
