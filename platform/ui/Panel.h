#pragma once
// A screen of the UI: shown or hidden only through its alpha (1 shown, 0 hidden); the panel's
// object stays switched on. Game code finds panels by their exact object name at every use.

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

namespace prowl {

class Panel : public Component {
  public:
    static constexpr std::string_view kClassName = "Panel";
    float alpha = 1.0f;
    // A screen over the game (pause, the end screens): while it is shown, the UI drawn before it
    // is neither drawn nor tapped, so a banner under it never shows through its translucent card.
    bool covers = false;
    // Hidden panels (alpha 0) take no taps.
    bool visible() const { return alpha > 0.0f; }
};

// The panel on the active object named `name`; throws MissingReference when there is none.
Panel& findPanel(Scene& scene, std::string_view name);
// Sets the alpha of the panel named `name`; throws MissingReference when there is none.
void setPanelAlpha(Scene& scene, std::string_view name, float alpha);

}  // namespace prowl
