/*
 * Walks the scene's object tree from its roots and lists, as JSON, the buttons that win the hit
 * test at their own centre.
 */
#include "app/TapTargets.h"

#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"

namespace prowl {

namespace {

void collect(const SceneObject& object, const Scene& scene, const UiScreen& screen, float pixelsPerUnit,
             nlohmann::json& targets) {
    // Returning here drops the whole subtree, while an object that merely has no enabled button
    // still has its children visited below.
    if (!object.activeSelf() || object.destroying()) return;
    Widget* widget = object.get<Widget>();
    const Button* button = object.get<Button>();
    if (widget && button && button->enabled()) {
        const UiRect rect = widget->rect(screen);
        // Compares identity: a button whose centre belongs to another widget is left out, even if
        // its edges show.
        if (UiInput::topmostAt(scene, rect.centre(), screen) == widget) {
            nlohmann::json handlers = nlohmann::json::array();
            for (const auto* list : {&button->onPress, &button->onClick})
                for (const HandlerRef& h : *list) handlers.push_back(h.className + "." + h.method);
            // Units become pixels here: a centre x of 100 at 2 pixels per unit gives 200.
            targets.push_back({{"object", object.path()},
                               {"handlers", handlers},
                               {"x", rect.centre().x * pixelsPerUnit},
                               {"y", rect.centre().y * pixelsPerUnit},
                               {"width", rect.size().x * pixelsPerUnit},
                               {"height", rect.size().y * pixelsPerUnit}});
        }
    }
    for (const SceneObject* child : object.children()) collect(*child, scene, screen, pixelsPerUnit, targets);
}

}  // namespace

nlohmann::json tapTargets(const Scene& scene, const UiScreen& screen, float pixelsPerUnit) {
    // Starts as an array so that no buttons gives [] and not null.
    nlohmann::json targets = nlohmann::json::array();
    // Roots only, since collect() reaches the descendants; starting from nested objects too would
    // list their buttons twice.
    for (const auto& object : scene.objects())
        if (!object->parent()) collect(*object, scene, screen, pixelsPerUnit, targets);
    return targets;
}

}  // namespace prowl
