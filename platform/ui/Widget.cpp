#include "platform/ui/Widget.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"

namespace prowl {

UiScreen UiScreen::ofPixels(float pixelWidth, float pixelHeight) {
    const float shortSide = std::max(1.0f, std::min(pixelWidth, pixelHeight));
    const float scale = kUiShortSide / shortSide;
    return {{pixelWidth * scale, pixelHeight * scale}};
}

float UiScreen::unitsPerPixel(float pixelHeight, float pixelWidth) const {
    return kUiShortSide / std::max(1.0f, std::min(pixelWidth, pixelHeight));
}

UiRect Widget::rect(const UiScreen& screen) const {
    const Vec2 centre = anchor * screen.size + offset;
    return {centre - size * 0.5f, centre + size * 0.5f};
}

float Widget::visibleAlpha() const {
    float alpha = 1.0f;
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (const Panel* p = o->get<Panel>()) alpha *= std::clamp(p->alpha, 0.0f, 1.0f);
    return alpha;
}

}  // namespace prowl
