#pragma once
// A camera on an object: it looks along the object's forward axis. The enabled camera with the
// lowest depth draws the world; the UI is drawn over it.

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace prowl {

class Camera : public Component {
  public:
    static constexpr std::string_view kClassName = "Camera";
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 400.0f;
    int depth = 0;
    // A moment's offset of the view, in the camera's own axes (right, up, forward), world units:
    // drawn on top of the object's pose, which stays as the game's rules set it (a catch's kick).
    Vec3 shake{0.0f};
};

// The sun, hemispheric ambient light and the fog of the scene. The sun shines along its object's
// forward axis.
class Sun : public Component {
  public:
    static constexpr std::string_view kClassName = "Sun";
    Vec3 color{1.0f, 0.95f, 0.85f};
    float intensity = 1.0f;
    Vec3 skyColor{0.55f, 0.7f, 0.9f};       // ambient from above, and the sky's colour
    Vec3 groundColor{0.45f, 0.38f, 0.28f};  // ambient from below
    Vec3 fogColor{0.75f, 0.8f, 0.85f};
    float fogStart = 60.0f;
    float fogEnd = 220.0f;
};

}  // namespace prowl
