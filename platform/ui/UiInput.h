#pragma once
// Taps on the UI. A tap goes to the topmost widget under the point: the one drawn last, which is
// the last in depth-first hierarchy order (top-level objects in creation order, each followed by
// its children in order) among the widgets that are drawn and take taps. Drawn means on an active
// object, enabled, and under no panel at alpha 0; taking taps means carrying an enabled Button or
// having blocksTaps set. A button found there is pressed, and clicked if the pointer comes up on it
// again; a widget without one swallows the tap, so a lock drawn over a level button keeps that
// button closed, and nothing on a hidden panel is hit, nor anything drawn before a shown panel that
// covers the UI under it (Panel::covers).
//
// The window host, the web host and the tests call these with the pointer in UI units. Handlers run
// at once; what they ask of the engine (a scene load) happens at its usual point of the frame.

#include "platform/engine/Handle.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace prowl {

class UiInput {
  public:
    // A pointer went down at `point`: the button under it, if any, is pressed (its onPress handlers
    // run now) and looks pressed until the pointer comes up. Returns whether the UI took the
    // pointer (a widget that takes taps is under it).
    bool pointerDown(Scene& scene, Vec2 point, const UiScreen& screen);
    // The pointer moved to `point` while down: the button it went down on looks pressed only while
    // the pointer is on it, as a lift there would click it; slid off, it looks at rest, and slid
    // back it looks pressed again.
    void pointerMove(const Scene& scene, Vec2 point, const UiScreen& screen);
    // The pointer came up at `point`: the pressed look ends, and the button it went down on is
    // clicked if it is still the topmost widget there and acts on clicks (Button::clicksOnLift).
    // Returns whether the UI took the pointer.
    bool pointerUp(Scene& scene, Vec2 point, const UiScreen& screen);
    // A pointer down and up at `point`. Returns whether the UI took the tap.
    bool tap(Scene& scene, Vec2 point, const UiScreen& screen);
    // The pointer was taken away before it came up: the pressed look ends, and nothing is clicked.
    void cancel() { release(); }

    // The widget a tap at `point` reaches, or nullptr when it reaches none.
    static Widget* topmostAt(const Scene& scene, Vec2 point, const UiScreen& screen);

  private:
    void release();

    Ref<Button> pressed_;
};

}  // namespace prowl
