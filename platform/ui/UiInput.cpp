/*
 * Turns pointer positions into button presses and clicks. A walk over the scene's objects finds
 * the topmost widget that takes taps; pointerDown keeps its button in pressed_, and pointerUp
 * clicks that button only if the lift lands on it again. The results of pointerDown and pointerUp
 * say whether a widget took the point, with or without a button.
 */
#include "platform/ui/UiInput.h"

#include "platform/ui/Panel.h"

namespace prowl {
namespace {

Button* enabledButtonOf(const SceneObject& object) {
    Button* button = object.get<Button>();
    return button && button->enabled() ? button : nullptr;
}

bool takesTaps(const Widget& widget) {
    return widget.blocksTaps || enabledButtonOf(widget.object());
}

// Depth first, parents before their children: the last hit found is the one drawn on top.
void findTopmost(const SceneObject& object, Vec2 point, const UiScreen& screen, Widget*& hit) {
    if (!object.activeSelf() || object.destroying()) return;
    if (const Panel* panel = object.get<Panel>()) {
        if (!panel->visible()) return;
        if (panel->covers) hit = nullptr;  // what lies under a covering screen is out of reach
    }
    Widget* widget = object.get<Widget>();
    // A later hit replaces an earlier one, so children win over parents and later siblings over
    // earlier ones. A miss does not end the walk: a child reaching outside its parent's rectangle
    // can still be hit.
    if (widget && widget->enabled() && takesTaps(*widget) && widget->rect(screen).contains(point))
        hit = widget;
    for (const SceneObject* child : object.children()) findTopmost(*child, point, screen, hit);
}

}  // namespace

Widget* UiInput::topmostAt(const Scene& scene, Vec2 point, const UiScreen& screen) {
    Widget* hit = nullptr;
    for (const auto& object : scene.objects())
        if (!object->parent()) findTopmost(*object, point, screen, hit);
    return hit;
}

void UiInput::release() {
    if (Button* button = pressed_.get()) button->setPressed(false);
    pressed_ = {};
}

bool UiInput::pointerDown(Scene& scene, Vec2 point, const UiScreen& screen) {
    // A second down without a lift drops the first button without a click.
    release();
    Widget* widget = topmostAt(scene, point, screen);
    if (!widget) return false;
    if (Button* button = enabledButtonOf(widget->object())) {
        button->setPressed(true);
        pressed_ = *button;
        button->press();
    }
    return true;
}

void UiInput::pointerMove(const Scene& scene, Vec2 point, const UiScreen& screen) {
    Button* downOn = pressed_.get();
    if (!downOn) return;
    const Widget* widget = topmostAt(scene, point, screen);
    // Sliding off clears only the look; pressed_ stays, so sliding back shows it pressed again and
    // a lift there still clicks.
    downOn->setPressed(widget && enabledButtonOf(widget->object()) == downOn);
}

bool UiInput::pointerUp(Scene& scene, Vec2 point, const UiScreen& screen) {
    // Taken before release(), which empties pressed_.
    Button* downOn = pressed_.get();
    release();
    Widget* widget = topmostAt(scene, point, screen);
    if (!widget) return false;
    if (downOn && downOn->clicksOnLift() && enabledButtonOf(widget->object()) == downOn) downOn->click();
    return true;
}

bool UiInput::tap(Scene& scene, Vec2 point, const UiScreen& screen) {
    pointerDown(scene, point, screen);
    return pointerUp(scene, point, screen);
}

}  // namespace prowl
