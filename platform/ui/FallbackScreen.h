#pragma once
// FallbackScreen: a screen shown while none of the screens it watches is. Every frame, after the
// per-frame steps, it sets the alpha of the Panel on its own object to 1 when every watched panel
// is hidden (alpha 0) and to 0 otherwise. A level whose last end step hides every screen uses it
// to offer the way on from there. A watched panel that is gone counts as hidden.
// Content: {"class": "FallbackScreen", "watched": ["./GamePlayPanel", "./PausedPanel"]}

#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Panel.h"

namespace prowl {

class FallbackScreen : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "FallbackScreen";
    RefList<Panel> watched;

    void onAfterFrame() override;

    // Whether every watched panel is hidden.
    bool othersHidden() const;
};

}  // namespace prowl
