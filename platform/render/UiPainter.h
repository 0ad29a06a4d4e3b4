#pragma once
// Turns the scene's UI into vertices, in the order it is drawn: top-level objects in creation
// order, each followed by its children (the order UiInput hit-tests in, so what is on top takes the
// tap). A subtree under a panel at alpha 0, on an inactive object, or destroyed is skipped; panels'
// alphas multiply down the hierarchy onto everything under them. While a panel that covers the UI
// (Panel::covers) is shown, nothing drawn before the last such panel is drawn.
//
// In the player's high-contrast mode (UiContrast.h) boxes are opaque and never light, buttons are
// ringed in white and every label is white.
//
// What each object shows, from its components:
//   Widget    a rounded box of its colour at its opacity (none at opacity 0), and its icon;
//             pressed (its Button is held down) it shrinks a little and darkens
//   Sprite    a bar over the widget's box filled from the left by its fill amount
//   Label     its text centred in the widget's box (or the nearest box above it), beside its icon,
//             at the player's TextScale, wrapped and sized to fit as LabelLayout.h lays it out
//   Joystick  (with a Widget) its base and the knob moved by the stick
//   Minimap   the corner map: the terrain, the prey (objects tagged "Enemy") as dots and the
//             player as an arrow, north (+z) up; in its Widget's box, or the top right corner

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/UiIcons.h"
#include "platform/ui/Widget.h"

namespace prowl {

class Minimap;
class Joystick;
class Label;
class Sprite;

class UiPainter {
  public:
    UiPainter(GlyphAtlas& atlas, DevLog& log) : atlas_(atlas), log_(log) {}

    // Appends the UI of `scene` on `screen` to `out`; `unitsPerPixel` sizes the edges' smoothing.
    void paint(const Scene& scene, const UiScreen& screen, float unitsPerPixel, std::vector<UiVertex>& out);

    static constexpr float kMinimapSize = 220.0f;  // UI units, when its object has no Widget
    static constexpr float kMinimapMargin = 20.0f;

  private:
    void visit(const SceneObject& object, float alpha, const UiRect* box);
    void widget(const Widget& widget, float alpha, const UiRect& rect);
    void joystick(const Joystick& joystick, const Widget& widget, float alpha, const UiRect& rect);
    void sprite(const Sprite& sprite, const Widget& widget, float alpha, const UiRect& rect);
    void label(const Label& label, float alpha, const UiRect& box);
    void minimap(const Minimap& map, float alpha, const UiRect& rect);

    // Shapes, in UI units.
    void roundedBox(const UiRect& rect, float radius, Vec4 color, float ringWidth = 0.0f);
    void disc(Vec2 centre, float radius, Vec4 color, float ringWidth = 0.0f);
    void icon(UiIcon icon, Vec2 centre, float size, Vec4 color, float turnDegrees = 0.0f);
    void text(const TextLayout& layout, Vec4 color, const UiRect& box);
    void quad(const Vec2 (&corners)[4], const Vec2 (&locals)[4], Vec4 color, Vec4 shape, UiShape kind);

    void warnOnce(const std::string& line);

    GlyphAtlas& atlas_;
    DevLog& log_;
    const Scene* scene_ = nullptr;
    UiScreen screen_;
    float textScale_ = 1.0f;
    bool highContrast_ = false;           // the player's UiContrast
    const SceneObject* cover_ = nullptr;  // the shown covering panel drawn last, if any
    bool drawing_ = true;                 // false until the walk reaches cover_
    float unitsPerPixel_ = 1.0f;
    std::vector<UiVertex>* out_ = nullptr;
    std::vector<Vec2> shapeCorners_;  // scratch: the triangles of one rounded box
    std::unordered_set<std::string> warned_;
};

}  // namespace prowl
