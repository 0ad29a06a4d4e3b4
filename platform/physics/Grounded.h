#pragma once
// Walking on the terrain. An object with an enabled Grounded component stands on the scene's
// terrain: every frame, after the joystick and the AI have moved it and before contacts are
// found, the ground system puts its origin `offset` above the ground under it, keeps it at least
// `edgeMargin` inside the terrain's edge and its own `radius` clear of the obstacles (ObstacleMap,
// pushed out the shortest way, so it slides round a rock; never into a lake). A step into water
// deeper than Terrain::kWadingDepth is taken back, keeping whatever part of it along x or z stays
// in the shallows, so a lion running into a lake slides along its shore. An object put in deep
// water by content walks out of it freely. Cliffs hold nothing back here: the prey's AI steers
// clear of them (Terrain::walkable). With no active Terrain in the scene nothing moves.
// Content: {"class": "Grounded", "offset": 0, "edgeMargin": 1, "radius": 0.4}.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/Engine.h"

namespace prowl {

class ObstacleMap;

class Grounded : public Component {
  public:
    static constexpr std::string_view kClassName = "Grounded";
    float offset = 0.0f;      // height of the object's origin above the ground, world units
    float edgeMargin = 1.0f;  // how far inside the terrain's edge it stays, world units
    float radius = 0.4f;      // how far it keeps from obstacles, world units

  private:
    friend class GroundSystem;
    // Where the ground system last put the object, once it has.
    std::optional<Vec3> lastStand_;
    // Ground round a point where no obstacle reaches a body of `radius`, as the obstacle map of
    // that revision has it: while the object stands on it no rock pushes it anywhere.
    struct OpenGround {
        Vec2 centre{0.0f};
        float reach = -1.0f;  // none found yet
        const ObstacleMap* map = nullptr;
        std::uint64_t revision = 0;
        float radius = 0.0f;
    };
    OpenGround open_;
};

// Puts every grounded object of the scene on the first active terrain (frame order step 4,
// before the contact system).
class GroundSystem : public System {
  public:
    void step(Scene& scene) override;

  private:
    // Whether no obstacle reaches `g`'s body at ground point `p`, from the open ground found round
    // it last; looked for again once the object has left that ground, or the map has changed.
    static bool clearOfObstacles(Grounded& g, Vec2 p, const ObstacleMap& obstacles);
};

}  // namespace prowl
