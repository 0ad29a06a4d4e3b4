#include "platform/render/LabelLayout.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"

namespace prowl {
namespace {

constexpr float kShrinkStep = 0.9f;  // text too large for its room tries again this much smaller
constexpr float kWideWidget = 1.5f;  // width over height from which an icon sits at the left end
constexpr int kEvenLineSteps = 6;    // halvings in the search for the narrowest even wrap

bool inside(const TextLayout& layout, const UiRect& room) {
    const Vec2 size = room.size();
    return layout.size.x <= size.x && layout.size.y <= size.y;
}

// The layout at `width` with its lines evened out: the narrowest wrap that needs no more lines,
// so a paragraph does not end on one word.
TextLayout evenLines(GlyphAtlas& atlas, std::string_view text, FontFace face, float size, float width) {
    TextLayout best = atlas.layout(text, face, size, width);
    const float lines = best.size.y;
    if (best.glyphs.empty() || lines <= atlas.layout("A", face, size, 0.0f).size.y) return best;
    float narrow = 0.0f, wide = best.size.x;
    for (int step = 0; step < kEvenLineSteps; ++step) {
        const float mid = (narrow + wide) * 0.5f;
        TextLayout tried = atlas.layout(text, face, size, mid);
        if (tried.size.y <= lines && tried.size.x <= mid) {
            wide = mid;
            best = std::move(tried);
        } else {
            narrow = mid;
        }
    }
    return best;
}

}  // namespace

bool iconAtLeftEnd(const Widget& w, bool hasLabel) {
    return !w.icon.empty() && (w.size.x > kWideWidget * w.size.y || hasLabel);
}

UiRect labelRoom(const Label& label, const UiRect& box) {
    UiRect room = box;
    // Beside an icon the text keeps to the rest of the box.
    if (const Widget* w = label.object().get<Widget>(); w && w->enabled() && iconAtLeftEnd(*w, true))
        room.min.x += box.size().y;
    const float margin = std::min(kLabelMargin, kLabelMarginShare * box.size().y);
    room.min.x += margin;
    room.max.x -= margin;
    return room;
}

PlacedLabel placeLabel(GlyphAtlas& atlas, const Label& label, const UiRect& box, float textScale) {
    PlacedLabel placed;
    placed.face = label.fontSize >= kBoldFromSize ? FontFace::Bold : FontFace::Regular;
    placed.room = labelRoom(label, box);
    const float width = std::max(placed.room.size().x, 1.0f);
    const float own = label.fontSize, floor = own * kSmallestText;
    float size = own * (textScale > 1.0f ? textScale : 1.0f);
    for (;;) {
        placed.fontSize = size;
        placed.layout = evenLines(atlas, label.text, placed.face, size, width);
        placed.fits = inside(placed.layout, placed.room);
        if (placed.fits || size <= floor) return placed;
        // Larger text comes down to the label's own size before it goes below it.
        const float next = size * kShrinkStep;
        size = size > own && next < own ? own : std::max(next, floor);
    }
}

}  // namespace prowl
