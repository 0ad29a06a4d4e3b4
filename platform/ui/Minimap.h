#pragma once
// The minimap: a corner map seen from above while its object is on. The level switches the
// object on at its start and off while paused or after its end; the drawing is the renderer's.

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace prowl {

class Minimap : public Component {
  public:
    static constexpr std::string_view kClassName = "Minimap";
    Ref<SceneObject> player;  // drawn as an arrow; objects tagged "Enemy" are dots
    float range = 60.0f;      // world units from the centre to the map's edge
};

}  // namespace prowl
