#include "platform/render/UiPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/input/Joystick.h"
#include "platform/physics/Terrain.h"
#include "platform/render/LabelLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextScale.h"
#include "platform/ui/UiContrast.h"

namespace prowl {
namespace {

constexpr float kPressedScale = 0.94f;
constexpr float kPressedShade = 0.8f;
// High contrast: the lightest a box may be under white text, and the white ring of a button.
constexpr float kHighContrastLightest = 0.35f;
constexpr float kHighContrastRing = 4.0f;
constexpr float kIconShare = 0.62f;     // of the widget's short side
constexpr float kKnobShare = 0.42f;     // of the joystick's radius
constexpr float kGlyphOutline = 0.12f;  // of the distance range: a thin dark rim that keeps text readable
constexpr float kGlyphOutlineAlpha = 0.55f;
constexpr float kPreyDot = 7.0f;  // UI units
constexpr float kPlayerArrow = 34.0f;
constexpr float kMapCorner = 16.0f;
constexpr float kMapGroundShade = 0.75f;
constexpr int kMapWaterCells = 32;  // the water is sampled on a grid this many cells across the map
const Vec3 kPreyColor{0.92f, 0.3f, 0.22f};
const Vec3 kMapBackground{0.08f, 0.12f, 0.08f};
const Vec3 kDarkIcon{0.15f, 0.15f, 0.15f};

float luminance(Vec3 c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

UiRect scaledAbout(const UiRect& r, float scale) {
    const Vec2 c = r.centre(), half = r.size() * 0.5f * scale;
    return {c - half, c + half};
}

UiRect squareAt(Vec2 centre, float side) {
    return {centre - side * 0.5f, centre + side * 0.5f};
}

// The part of `r` inside `clip`; empty (max <= min) when they do not meet.
UiRect intersect(const UiRect& r, const UiRect& clip) {
    return {glm::max(r.min, clip.min), glm::min(r.max, clip.max)};
}

bool hasArea(const UiRect& r) {
    return r.max.x > r.min.x && r.max.y > r.min.y;
}

template <class T>
const T* enabledOn(const SceneObject& object) {
    const T* c = object.get<T>();
    return c && c->enabled() ? c : nullptr;
}

bool iconAtStart(const Widget& w) {
    return iconAtLeftEnd(w, enabledOn<Label>(w.object()) != nullptr);
}

// What the minimap shows: the world point at its middle and the UI units a metre takes.
struct MapView {
    Vec2 centre{0.0f};  // UI units
    Vec3 middle{0.0f};  // world
    float scale = 1.0f;
    // North (+z) up, east (+x) right: screen y runs the other way from z.
    Vec2 onMap(Vec3 p) const { return centre + Vec2{p.x - middle.x, middle.z - p.z} * scale; }
    // The world x and z under map point `at`.
    Vec2 onGround(Vec2 at) const {
        return {middle.x + (at.x - centre.x) / scale, middle.z - (at.y - centre.y) / scale};
    }
};

// The water under `area` of the map, as boxes: the grid's wet cells, each row's run of them one box.
std::vector<UiRect> waterOnMap(const Terrain& terrain, const MapView& view, const UiRect& area) {
    std::vector<UiRect> boxes;
    if (!terrain.waterHeight()) return boxes;
    const Vec2 cell = area.size() / static_cast<float>(kMapWaterCells);
    const auto corner = [&](int column, int row) {
        return area.min + cell * Vec2{static_cast<float>(column), static_cast<float>(row)};
    };
    const auto wet = [&](int column, int row) {
        const Vec2 at = view.onGround(corner(column, row) + cell * 0.5f);
        return terrain.contains(at.x, at.y) && terrain.waterDepthAt(at.x, at.y) > 0.0f;
    };
    for (int row = 0; row < kMapWaterCells; ++row) {
        for (int column = 0; column < kMapWaterCells; ++column) {
            if (!wet(column, row)) continue;
            const int first = column;
            while (column + 1 < kMapWaterCells && wet(column + 1, row)) ++column;
            boxes.push_back({corner(first, row), corner(column + 1, row + 1)});
        }
    }
    return boxes;
}

// The middle of the map's view: `wanted` moved the least so the view (`range` each way) stays
// over the terrain, and the map shows ground to its edges; on ground smaller than the view, its
// middle. Near the edge the player's arrow leaves the middle of the map instead.
Vec3 keptOverGround(Vec3 wanted, const Terrain& terrain, float range) {
    const Vec3 a = terrain.vertex(0, 0), b = terrain.vertex(terrain.resolution(), terrain.resolution());
    const Vec3 low = glm::min(a, b), high = glm::max(a, b);
    Vec3 middle = wanted;
    for (int axis : {0, 2}) {
        if (high[axis] - low[axis] <= 2.0f * range)
            middle[axis] = (low[axis] + high[axis]) * 0.5f;
        else
            middle[axis] = std::clamp(wanted[axis], low[axis] + range, high[axis] - range);
    }
    return middle;
}

void findCover(const SceneObject& object, const SceneObject*& cover) {
    if (!object.activeSelf() || object.destroying()) return;
    if (const Panel* panel = object.get<Panel>()) {
        if (!panel->visible()) return;
        if (panel->covers) cover = &object;
    }
    for (const SceneObject* child : object.children()) findCover(*child, cover);
}

// The shown covering panel drawn last, or nullptr.
const SceneObject* lastCoveringPanel(const Scene& scene) {
    const SceneObject* cover = nullptr;
    for (const auto& object : scene.objects())
        if (!object->parent()) findCover(*object, cover);
    return cover;
}

}  // namespace

void UiPainter::paint(const Scene& scene, const UiScreen& screen, float unitsPerPixel,
                      std::vector<UiVertex>& out) {
    scene_ = &scene;
    const TextScale* scale = scene.engine().findService<TextScale>();
    textScale_ = scale ? scale->factor() : 1.0f;
    const UiContrast* contrast = scene.engine().findService<UiContrast>();
    highContrast_ = contrast && contrast->high();
    screen_ = screen;
    unitsPerPixel_ = unitsPerPixel;
    out_ = &out;
    cover_ = lastCoveringPanel(scene);
    drawing_ = cover_ == nullptr;
    for (const auto& object : scene.objects())
        if (!object->parent()) visit(*object, 1.0f, nullptr);
    out_ = nullptr;
}

void UiPainter::visit(const SceneObject& object, float alpha, const UiRect* box) {
    if (!object.activeSelf() || object.destroying()) return;
    if (&object == cover_) drawing_ = true;
    if (const Panel* panel = object.get<Panel>()) {
        if (!panel->visible()) return;
        alpha *= std::min(panel->alpha, 1.0f);
    }
    UiRect rect;
    if (const Widget* w = enabledOn<Widget>(object)) {
        rect = w->rect(screen_);
        box = &rect;
        widget(*w, alpha, rect);
    }
    if (const Label* l = enabledOn<Label>(object)) {
        if (box)
            label(*l, alpha, *box);
        else
            warnOnce("Label on '" + object.path() +
                     "' has no Widget on it or above it to place it; it is not drawn");
    }
    if (const Minimap* map = enabledOn<Minimap>(object)) {
        const Vec2 corner{screen_.size.x - kMinimapMargin - kMinimapSize * 0.5f,
                          kMinimapMargin + kMinimapSize * 0.5f};
        minimap(*map, alpha, enabledOn<Widget>(object) ? rect : squareAt(corner, kMinimapSize));
    }
    for (const SceneObject* child : object.children()) visit(*child, alpha, box);
}

void UiPainter::widget(const Widget& w, float alpha, const UiRect& placed) {
    const SceneObject& object = w.object();
    if (const Joystick* stick = enabledOn<Joystick>(object)) {
        joystick(*stick, w, alpha, placed);
        return;
    }
    const Button* button = enabledOn<Button>(object);
    const bool pressed = button && button->pressed();
    const UiRect rect = pressed ? scaledAbout(placed, kPressedScale) : placed;
    Vec3 color = pressed ? w.color * kPressedShade : w.color;
    float opacity = std::min(w.opacity, 1.0f);
    const bool background = opacity > 0.0f;
    // High contrast: solid boxes (a backdrop wider than the screen keeps the game seen through it),
    // none so light that white text fades on it, and a white ring around every button.
    if (highContrast_ && background && rect.size().x < screen_.size.x) {
        opacity = 1.0f;
        if (luminance(color) > kHighContrastLightest) color *= kHighContrastLightest / luminance(color);
    }
    if (background) roundedBox(rect, w.corner, {color, opacity * alpha});
    if (highContrast_ && button) roundedBox(rect, w.corner, {1.0f, 1.0f, 1.0f, alpha}, kHighContrastRing);
    if (const Sprite* s = enabledOn<Sprite>(object)) sprite(*s, w, alpha, rect);
    if (w.icon.empty()) return;
    const auto symbol = iconNamed(w.icon);
    if (!symbol) {
        warnOnce("Widget on '" + object.path() + "' names no icon '" + w.icon +
                 "'; see platform/render/UiIcons.h");
        return;
    }
    // On its box an icon takes the colour that stands out; without a box, the widget's own colour.
    const Vec3 iconColor = !background ? color : luminance(color) > 0.6f ? kDarkIcon : Vec3{1.0f};
    const Vec2 size = rect.size();
    const float side = std::min(size.x, size.y) * kIconShare;
    const Vec2 centre = iconAtStart(w) ? Vec2{rect.min.x + size.y * 0.5f, rect.centre().y} : rect.centre();
    icon(*symbol, centre, side, {iconColor, alpha});
}

void UiPainter::joystick(const Joystick& stick, const Widget& w, float alpha, const UiRect& rect) {
    const float radius = std::min(rect.size().x, rect.size().y) * 0.5f;
    const float knob = radius * kKnobShare;
    const Vec2 centre = rect.centre();
    if (w.opacity > 0.0f) disc(centre, radius, {w.color, std::min(w.opacity, 1.0f) * alpha});
    disc(centre, radius, {1.0f, 1.0f, 1.0f, 0.5f * alpha}, 3.0f);
    // The stick's y is up; the screen's is down.
    const Vec2 moved = stick.stick() * Vec2{1.0f, -1.0f} * (radius - knob);
    disc(centre + moved, knob, {1.0f, 1.0f, 1.0f, 0.85f * alpha});
}

void UiPainter::sprite(const Sprite& s, const Widget& w, float alpha, const UiRect& rect) {
    const float fill = s.fillAmount();
    if (fill <= 0.0f) return;
    const UiRect filled{rect.min, {rect.min.x + rect.size().x * fill, rect.max.y}};
    roundedBox(filled, w.corner, {s.color, alpha});
}

void UiPainter::label(const Label& l, float alpha, const UiRect& box) {
    if (l.text.empty()) return;
    const PlacedLabel placed = placeLabel(atlas_, l, box, textScale_);
    text(placed.layout, {highContrast_ ? Vec3{1.0f} : l.color, alpha}, placed.room);
}

namespace {

// The colour (straight alpha) that blends as `top` blended over `bottom` does, in one step.
Vec4 over(Vec4 top, Vec4 bottom) {
    const float a = top.a + bottom.a * (1.0f - top.a);
    if (a <= 0.0f) return Vec4{0.0f};
    return {(Vec3(top) * top.a + Vec3(bottom) * bottom.a * (1.0f - top.a)) / a, a};
}

}  // namespace

void UiPainter::minimap(const Minimap& map, float alpha, const UiRect& rect) {
    const Vec4 background{kMapBackground, 0.6f * alpha};
    const Vec2 centre = rect.centre();
    const float half = std::min(rect.size().x, rect.size().y) * 0.5f;
    const float range = map.range > 0.0f ? map.range : 1.0f;
    const float scale = half / range;
    const SceneObject* player = map.player.get();
    const Terrain* terrain = scene_->findComponent<Terrain>();
    MapView view{.centre = centre, .middle = player ? player->position() : Vec3{0.0f}, .scale = scale};
    if (terrain) view.middle = keptOverGround(view.middle, *terrain, range);
    const UiRect inner = scaledAbout(rect, 0.94f);

    if (!terrain) {
        roundedBox(rect, kMapCorner, background);
    } else {
        const Vec2 a = view.onMap(terrain->vertex(0, 0)),
                   b = view.onMap(terrain->vertex(terrain->resolution(), terrain->resolution()));
        // The ground reaches the map's rim wherever there is ground under the view.
        const UiRect ground = intersect({glm::min(a, b), glm::max(a, b)}, rect);
        // A shade darker than the ground itself, so the map stands out over the level it shows.
        const Vec4 tint{(terrain->def().lowColor + terrain->def().highColor) * 0.5f * kMapGroundShade,
                        0.9f * alpha};
        // Ground under the whole map (the view keeps over it) hides the background but for what
        // shows through: one box of both colours, so the map's pixels are blended once, not twice.
        if (ground.min == rect.min && ground.max == rect.max) {
            roundedBox(rect, kMapCorner, over(tint, background));
        } else {
            roundedBox(rect, kMapCorner, background);
            if (hasArea(ground)) roundedBox(ground, kMapCorner, tint);
        }
        // Lakes and rivers, their shallow fords too, over the ground and under the animals.
        for (const UiRect& water : waterOnMap(*terrain, view, inner))
            roundedBox(water, 0.0f, {terrain->def().waterColor, 0.9f * alpha});
    }
    for (const SceneObject* prey : scene_->findAllWithTag("Enemy")) {
        const Vec2 at = view.onMap(prey->position());
        if (inner.contains(at - kPreyDot) && inner.contains(at + kPreyDot))
            disc(at, kPreyDot, {kPreyColor, alpha});
    }
    if (player)
        icon(UiIcon::ArrowUp, view.onMap(player->position()), kPlayerArrow, {1.0f, 1.0f, 1.0f, alpha},
             player->heading());
    roundedBox(rect, kMapCorner, {1.0f, 1.0f, 1.0f, 0.7f * alpha}, 3.0f);
}

namespace {

constexpr float kTan22 = 0.41421356f;  // tan 22.5 degrees
constexpr float kCos22 = 0.92387953f, kSin22 = 0.38268343f;
constexpr int kOutline = 8;  // corners of the octagons that bound a rounded box

// Eight points around a rounded box of `half` size and corner `radius`, two at each corner arc
// (at 22.5 and 67.5 degrees round it), counter-clockwise from the right side, relative to the
// box's centre. `outside` true: the octagon whose sides touch the arcs, grown by `grow`, which
// holds the box and its margin; false: the one whose corners lie on the arcs, inside the box.
std::array<Vec2, kOutline> octagon(Vec2 half, float radius, float grow, bool outside) {
    const Vec2 arcCentre = half - radius;
    const float reach = radius + grow;
    const Vec2 near = outside ? Vec2{reach, reach * kTan22} : Vec2{radius * kCos22, radius * kSin22};
    const Vec2 signs[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    std::array<Vec2, kOutline> out;
    for (int corner = 0; corner < 4; ++corner) {
        const Vec2 sign = signs[corner];
        const Vec2 c = arcCentre * sign;
        // Going round, the point on the box's x side comes first at the first and third corners.
        const Vec2 alongX = c + Vec2{near.x, near.y} * sign, alongY = c + Vec2{near.y, near.x} * sign;
        const bool xFirst = corner % 2 == 0;
        out[static_cast<std::size_t>(2 * corner)] = xFirst ? alongX : alongY;
        out[static_cast<std::size_t>(2 * corner + 1)] = xFirst ? alongY : alongX;
    }
    return out;
}

}  // namespace

void UiPainter::roundedBox(const UiRect& rect, float radius, Vec4 color, float ringWidth) {
    if (!drawing_ || !hasArea(rect) || color.a <= 0.0f) return;  // drawing_: not under the covering panel
    const Vec2 half = rect.size() * 0.5f, centre = rect.centre();
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const Vec4 shape{half.x, half.y, r, ringWidth};
    // Every covered pixel is blended (under multisampling, every sample of it), so the triangles
    // hold only what the shader can colour: an octagon a little past the box, whose sides touch
    // the corners' arcs, so the smoothed edge is not cut off; and for a ring, less the octagon
    // inside the hole, which stays further than the smoothing from the ring's inner edge.
    const float margin = 1.5f * unitsPerPixel_;
    const auto outer = octagon(half, r, margin, true);
    const Vec2 holeHalf = half - (ringWidth + margin);
    std::vector<Vec2>& corners = shapeCorners_;
    corners.clear();
    const auto at = [](const std::array<Vec2, kOutline>& points, int i) {
        return points[static_cast<std::size_t>(i % kOutline)];
    };
    if (ringWidth > 0.0f && holeHalf.x > 0.0f && holeHalf.y > 0.0f) {
        const float holeRadius = std::clamp(r - (ringWidth + margin), 0.0f, std::min(holeHalf.x, holeHalf.y));
        const auto inner = octagon(holeHalf, holeRadius, 0.0f, false);
        for (int i = 0; i < kOutline; ++i)
            corners.insert(corners.end(), {at(outer, i), at(outer, i + 1), at(inner, i + 1), at(outer, i),
                                           at(inner, i + 1), at(inner, i)});
    } else {
        for (int i = 1; i + 1 < kOutline; ++i)
            corners.insert(corners.end(), {outer[0], at(outer, i), at(outer, i + 1)});
    }
    // The shader draws from each corner's place relative to the box's centre.
    for (const Vec2 local : corners)
        out_->push_back({centre + local, local, color, shape, static_cast<float>(UiShape::RoundedBox)});
}

void UiPainter::disc(Vec2 centre, float radius, Vec4 color, float ringWidth) {
    roundedBox(squareAt(centre, 2.0f * radius), radius, color, ringWidth);
}

void UiPainter::icon(UiIcon symbol, Vec2 centre, float size, Vec4 color, float turnDegrees) {
    if (color.a <= 0.0f || size <= 0.0f) return;
    const Glyph* baked = atlas_.icon(symbol);
    if (!baked) return;
    // The baked box reaches past the icon's square by its padding.
    const float half = 0.5f * size * baked->size.x / static_cast<float>(GlyphAtlas::kIconPixels);
    const Vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const Vec2 uvs[4] = {
        baked->uvMin, {baked->uvMax.x, baked->uvMin.y}, baked->uvMax, {baked->uvMin.x, baked->uvMax.y}};
    // A clockwise turn on the screen (y down) by the angle: a heading of 90 points right.
    const float a = glm::radians(turnDegrees), c = std::cos(a), s = std::sin(a);
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = signs[i] * half;
        corners[i] = centre + Vec2{p.x * c - p.y * s, p.x * s + p.y * c};
    }
    quad(corners, uvs, color, {0.0f, 0.0f, 0.0f, 0.0f}, UiShape::Icon);
}

void UiPainter::text(const TextLayout& layout, Vec4 color, const UiRect& box) {
    const Vec2 origin = box.centre() - layout.size * 0.5f;
    const Vec4 shape{kGlyphOutline, kGlyphOutlineAlpha, 0.0f, 0.0f};
    for (const PlacedGlyph& g : layout.glyphs) {
        const Vec2 corners[4] = {origin + g.min, origin + Vec2{g.max.x, g.min.y}, origin + g.max,
                                 origin + Vec2{g.min.x, g.max.y}};
        const Vec2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
        quad(corners, uvs, color, shape, UiShape::Glyph);
    }
}

void UiPainter::quad(const Vec2 (&corners)[4], const Vec2 (&locals)[4], Vec4 color, Vec4 shape,
                     UiShape kind) {
    if (!drawing_) return;  // under the covering panel
    const float k = static_cast<float>(kind);
    for (int i : {0, 1, 2, 0, 2, 3}) out_->push_back({corners[i], locals[i], color, shape, k});
}

void UiPainter::warnOnce(const std::string& line) {
    if (warned_.insert(line).second) log_.write(line);
}

}  // namespace prowl
