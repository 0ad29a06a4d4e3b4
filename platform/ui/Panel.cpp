/*
 * Finds a panel in two steps, each with its own message, so the error tells a missing object from
 * one without a Panel.
 */
#include "platform/ui/Panel.h"

#include "platform/engine/MissingReference.h"

namespace prowl {

Panel& findPanel(Scene& scene, std::string_view name) {
    SceneObject* object = scene.find(name);
    if (!object) throw MissingReference("no panel object '" + std::string(name) + "' in the scene");
    Panel* panel = object->get<Panel>();
    if (!panel) throw MissingReference("object '" + std::string(name) + "' is not a panel");
    return *panel;
}

void setPanelAlpha(Scene& scene, std::string_view name, float alpha) {
    // Stored as given; Widget::visibleAlpha clamps to 0..1 when it reads.
    findPanel(scene, name).alpha = alpha;
}

}  // namespace prowl
