/*
 * Works out this screen's alpha afresh from the watched panels, remembering nothing between
 * frames.
 */
#include "platform/ui/FallbackScreen.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace prowl {

bool FallbackScreen::othersHidden() const {
    // An empty `watched` gives true, so the screen then shows.
    return std::none_of(watched.begin(), watched.end(), [](const Ref<Panel>& p) {
        const Panel* panel = p.get();
        return panel && panel->visible();
    });
}

void FallbackScreen::onAfterFrame() {
    object().require<Panel>().alpha = othersHidden() ? 1.0f : 0.0f;
}

}  // namespace prowl
