#pragma once
// The touch controls as the player's settings have them (PlayerSettings.h): the joystick's size
// and dead zone, fixed or floating, and the left-handed layout, which mirrors the joystick and
// every Widget marked `handed` left to right: the jump button, and the minimap above it, which the
// stick would cover otherwise. Applied at a scene's first frame and whenever a setting changes,
// from the sizes and places the content gives them.

#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Widget.h"

namespace prowl {

class ControlLayout final : public System {
  public:
    void step(Scene& scene) override;
    void sceneLoaded(Scene& scene) override;

  private:
    struct Applied {
        int stickSize = 0;
        int deadZone = 0;
        bool leftHanded = false;
        bool floating = false;
        friend bool operator==(const Applied&, const Applied&) = default;
    };
    // A widget's place and size as the content has them.
    struct Home {
        Ref<Widget> widget;
        Vec2 anchor{0.0f};
        Vec2 offset{0.0f};
        Vec2 size{0.0f};
        bool stick = false;
    };
    void rememberHomes(Scene& scene);

    std::optional<Applied> applied_;
    std::vector<Home> homes_;
};

}  // namespace prowl
