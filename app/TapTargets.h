#pragma once
// The buttons a tap can reach now, with where they are on the screen: what the web build's state
// hook adds to the summary, so a browser test can tap "gdprdialog.IACCEPT" where the player would.

#include <nlohmann/json.hpp>

#include "platform/engine/Scene.h"
#include "platform/ui/Widget.h"

namespace prowl {

// Every enabled button that a tap at its centre would press and click (shown, under no hidden panel,
// not covered by a lock or another widget), in hierarchy order, as
//   {"object": path, "handlers": ["Class.Method", ...], "x", "y", "width", "height"}
// with the handlers of its press before those of its click, and x, y the centre and all four in
// screen pixels, `pixelsPerUnit` pixels to a UI unit.
nlohmann::json tapTargets(const Scene& scene, const UiScreen& screen, float pixelsPerUnit);

}  // namespace prowl
