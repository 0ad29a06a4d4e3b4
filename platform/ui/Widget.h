#pragma once
// Where a UI element sits on the screen. The UI is laid out in UI units: the screen's short side
// is 720 units whatever its size, so the layout fits every phone in landscape, and its width at
// least 1280, so a squarer or upright screen (a tablet, a desktop window) is laid out as wide as a
// 16:9 one, and taller, instead of crowding its widgets into each other. Screen points have
// their origin at the top left, y down. A widget sits at `anchor` (0..1 of the width and height of
// the screen's safe area) moved by `offset` units, with its centre there and `size` units across.
// A widget is drawn and takes taps only while every Panel above it (and on it) has alpha > 0;
// later widgets in the hierarchy are drawn over earlier ones and take a tap first.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace prowl {

inline constexpr float kUiShortSide = 720.0f;
// The narrowest the layout is made for: 16:9 at a short side of 720.
inline constexpr float kUiLeastWidth = 1280.0f;

struct UiRect {
    Vec2 min{0.0f};  // top left, UI units
    Vec2 max{0.0f};  // bottom right
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

// What a notch, rounded corners or a home bar hide of each side of the screen, as fractions of
// its width (left, right) and height (top, bottom); zero on a plain screen.
struct SafeInsets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool operator==(const SafeInsets&) const = default;
};

// The screen in UI units: `size` is (720 x aspect, 720) in landscape at 16:9 or wider, else
// (1280, 1280 / aspect). Widgets are anchored in its safe area, the part no notch hides; a
// backdrop bigger than the screen still covers all of it.
struct UiScreen {
    Vec2 size{1280.0f, 720.0f};
    SafeInsets insets = {};
    // The screen of `pixelWidth` x `pixelHeight` pixels, with `insets` hidden.
    static UiScreen ofPixels(float pixelWidth, float pixelHeight, SafeInsets insets = {});
    float unitsPerPixel(float pixelHeight, float pixelWidth) const;
    // The safe area in UI units.
    UiRect safe() const;
    bool operator==(const UiScreen&) const = default;
};

class Widget : public Component {
  public:
    static constexpr std::string_view kClassName = "Widget";
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0.0f};
    Vec2 size{100.0f, 100.0f};
    Vec3 color{1.0f, 1.0f, 1.0f};
    float opacity = 1.0f;    // of its own background; 0 draws no background
    float corner = 12.0f;    // rounded-corner radius, UI units
    std::string icon;        // a named symbol drawn inside ("pause", "play", "lock", "arrow-left"...)
    bool blocksTaps = true;  // takes a tap under it even without a button, so nothing below gets it
    bool handed = false;     // on one thumb's side (the jump button, the minimap): mirrored for a left-hander

    UiRect rect(const UiScreen& screen) const;
    // The product of the alphas of the panels on this object and above it; 0 when hidden.
    float visibleAlpha() const;
};

}  // namespace prowl
