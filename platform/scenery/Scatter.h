#pragma once
// Scatter: props strewn over a level's ground, placed once in its creation step.
//
// It copies `prefab` up to `count` times at random places of a ring around `centre` (world x and
// z, from innerRadius to outerRadius), each standing on the scene's terrain, turned to a random
// heading and scaled uniformly within scaleRange. No copy lands nearer than `spacing` to another
// copy of the same Scatter, nor inside a clear area [x, z, radius] (the ground the prey cross
// between their waypoints). A copy that finds no room after a few tries is left out, so a crowded
// ring gets fewer props, never overlapping ones; so is a copy that would stand in water. The
// copies become children of the Scatter's object, so switching that object off hides them all.
//
// The draws come from a generator of its own, seeded by `seed`: the same props every time, and
// the game's random draws (the prey's waypoints) are the same with or without them.
// Content: {"class": "Scatter", "prefab": "prefab:props/acacia", "count": 24, "seed": 3,
//           "centre": [0, 0], "innerRadius": 45, "outerRadius": 75, "spacing": 6,
//           "scaleRange": [0.8, 1.3], "clearAreas": [[0, 0, 12]]}

#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Template.h"

namespace prowl {

class Scatter : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "Scatter";
    // Tries per copy before it is left out.
    static constexpr int kTriesPerCopy = 12;
    // The loading budget of a Scatter: the game's busiest ring has 150 copies and a few clear areas.
    static constexpr int kMaxCount = 10'000;
    static constexpr std::size_t kMaxClearAreas = 1'000;

    AssetRef<Template> prefab;
    int count = 0;
    int seed = 1;
    Vec2 centre{0.0f};          // world x, z
    float innerRadius = 0.0f;   // world units
    float outerRadius = 50.0f;  // world units
    float spacing = 4.0f;       // least distance between two copies, world units
    Vec2 scaleRange{1.0f, 1.0f};
    std::vector<Vec3> clearAreas;  // [x, z, radius], world units

    // Content sets these two through the setters, which refuse values beyond the budget.
    void setCount(int copies);
    void setClearAreas(std::vector<Vec3> areas);

    void onCreate() override;

    // Where the copies go, in placing order: ground point (x, z), heading (degrees) and scale of each.
    struct Placement {
        Vec2 ground{0.0f};
        float heading = 0.0f;
        float scale = 1.0f;
    };
    std::vector<Placement> placements() const;

  private:
    bool insideClearArea(Vec2 p) const;
};

}  // namespace prowl
