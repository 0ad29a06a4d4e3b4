/*
 * Scales a window's pixels to UI units, then places widgets within the safe area the insets leave.
 * One scale serves both axes, so proportions hold. Visibility is separate, multiplied up the
 * parent chain.
 */
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"

namespace prowl {

namespace {

// The larger ratio wins so that both minimums hold: 1024 x 768 pixels give max(0.9375, 1.25) =
// 1.25, a 1280 x 960 screen. Flooring at one pixel avoids dividing by zero.
float unitsPerPixelOf(float pixelWidth, float pixelHeight) {
    const float width = std::max(1.0f, pixelWidth);
    const float shortSide = std::max(1.0f, std::min(pixelWidth, pixelHeight));
    return std::max(kUiShortSide / shortSide, kUiLeastWidth / width);
}

}  // namespace

UiScreen UiScreen::ofPixels(float pixelWidth, float pixelHeight, SafeInsets insets) {
    const float scale = unitsPerPixelOf(pixelWidth, pixelHeight);
    // A host's wrong or stale insets never leave less than half of either side to lay out on.
    const auto side = [](float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 0.25f) : 0.0f; };
    return {{pixelWidth * scale, pixelHeight * scale},
            {side(insets.left), side(insets.top), side(insets.right), side(insets.bottom)}};
}

UiRect UiScreen::safe() const {
    return {{insets.left * size.x, insets.top * size.y},
            {size.x * (1.0f - insets.right), size.y * (1.0f - insets.bottom)}};
}

// Height comes first here but second in the helper; swapped floats would still compile.
float UiScreen::unitsPerPixel(float pixelHeight, float pixelWidth) const {
    return unitsPerPixelOf(pixelWidth, pixelHeight);
}

UiRect Widget::rect(const UiScreen& screen) const {
    const UiRect safe = screen.safe();
    const Vec2 centre = safe.min + anchor * safe.size() + offset;
    return {centre - size * 0.5f, centre + size * 0.5f};
}

float Widget::visibleAlpha() const {
    float alpha = 1.0f;
    // Clamping each alpha keeps two negative ones from multiplying into a visible value.
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (const Panel* p = o->get<Panel>()) alpha *= std::clamp(p->alpha, 0.0f, 1.0f);
    return alpha;
}

}  // namespace prowl
