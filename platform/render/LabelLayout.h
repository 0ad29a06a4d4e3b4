#pragma once
// Where a Label's text goes in its box and how large it is drawn; the UI painter draws what this
// gives, and the layout test checks the shipped screens with it.
//
// The text keeps to its room: the label's box (its Widget's, or the nearest one above it) less the
// icon square at the left end of a widget that shows one, less a margin at each side. It is laid
// out at its font size times the player's text scale, wrapped at the room's width with its lines
// evened out (no word left alone on the last line). While it is wider or taller than the room it
// tries again smaller: first down to its own font size (so larger text never ends smaller than at
// scale 1), then on down to a floor; at the floor it is drawn as it is.

#include "platform/render/GlyphAtlas.h"
#include "platform/ui/Widget.h"

namespace prowl {

class Label;

struct PlacedLabel {
    FontFace face = FontFace::Regular;
    UiRect room;  // UI units
    float fontSize = 0.0f;
    TextLayout layout;  // at fontSize, wrapped at the room's width
    bool fits = false;  // the laid-out text lies inside the room
};

// kBoldFromSize units and more is bold.
inline constexpr float kBoldFromSize = 30.0f;
// The margin at the left and right of a label's room, as a share of its box's height...
inline constexpr float kLabelMarginShare = 0.15f;
// ... and no more than this, UI units.
inline constexpr float kLabelMargin = 16.0f;
// The smallest a label is drawn at, as a share of its font size.
inline constexpr float kSmallestText = 0.6f;

// Whether the widget's icon sits at its left end (a wide widget, or one with a label) rather than
// in its middle.
bool iconAtLeftEnd(const Widget& widget, bool hasLabel);
// The room a label keeps to in `box`.
UiRect labelRoom(const Label& label, const UiRect& box);
// How `label` is drawn in `box` at `textScale` (TextScale::factor()).
PlacedLabel placeLabel(GlyphAtlas& atlas, const Label& label, const UiRect& box, float textScale);

}  // namespace prowl
