#pragma once
// Obstacle: the solid part of a prop (a boulder's bulk, a tree's trunk) as an upright cylinder
// standing on its object's origin, `radius` round and `height` tall, all times the object's scale.
// Walking animals are kept out of it and the prey steer round it (ObstacleMap). A tree's crown,
// wider than its trunk, is a second cylinder from `crownBottom` up to `height`, `crownRadius`
// round; the follow camera keeps out of both. Obstacles are expected to stand still: the map sees
// one that moves only when obstacles come or go.
// Content: {"class": "Obstacle", "radius": 0.3, "height": 4.6, "crownRadius": 1.4, "crownBottom": 2}.

#include <string_view>

#include "platform/engine/Component.h"

namespace prowl {

class Obstacle : public Component {
  public:
    static constexpr std::string_view kClassName = "Obstacle";
    float radius = 0.5f;       // world units at scale 1
    float height = 2.0f;       // world units at scale 1
    float crownRadius = 0.0f;  // world units at scale 1; 0: no crown
    float crownBottom = 0.0f;  // world units above the origin at scale 1
};

}  // namespace prowl
