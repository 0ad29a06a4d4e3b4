// The UI as vertices: what panels hide and fade, the order things are drawn in, the hunger bar's
// fill, the pressed look, the joystick's knob, the minimap, and content faults said once.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Joystick.h"
#include "platform/physics/Terrain.h"
#include "platform/render/UiPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextScale.h"
#include "platform/ui/UiContrast.h"

using namespace prowl;

namespace {

// One drawn shape: a glyph's or an icon's six vertices, or the triangles of a rounded box.
struct Quad {
    UiShape kind;
    Vec2 centre;
    // For a rounded box: half width, half height, corner radius, and the ring's thickness, which
    // is 0 for a filled box.
    Vec4 shape;
    Vec4 color;
    std::vector<Vec2> corners;  // three a triangle, in UI units
};

// A rounded box's triangles share its shape and colour, and each corner's place less its local
// point is the box's centre.
bool sameBox(const UiVertex& a, const UiVertex& b) {
    // Kind, shape and colour are compared exactly, while the centre gets a small tolerance because
    // it comes from a subtraction of floats. Two boxes alike in everything and drawn one after the
    // other on the same spot would count as one.
    return a.kind == b.kind && a.shape == b.shape && a.color == b.color &&
           glm::distance(a.position - a.local, b.position - b.local) < 1e-3f;
}

// The shapes of painted `vertices`, in the order they are drawn.
std::vector<Quad> shapesOf(const std::vector<UiVertex>& vertices) {
    std::vector<Quad> quads;
    for (std::size_t i = 0; i < vertices.size();) {
        const auto kind = static_cast<UiShape>(static_cast<int>(vertices[i].kind));
        // Glyphs and icons take six vertices. A rounded box takes as many as its outline needs, so
        // its end is found by walking on until a vertex belongs to something else.
        std::size_t end = i + 6;
        if (kind == UiShape::RoundedBox)
            for (end = i + 1; end < vertices.size() && sameBox(vertices[i], vertices[end]);) ++end;
        // Checked before `end` is cut back: a list that stops inside a shape is reported here, and
        // the cut then keeps the loop below within the vector.
        EXPECT_LE(end, vertices.size());
        EXPECT_EQ((end - i) % 3, 0u) << "whole triangles";
        end = std::min(end, vertices.size());
        // The centre is the middle of the shape's bounds, which for a box equals position less
        // local as long as its triangles lie evenly around it.
        Vec2 low = vertices[i].position, high = low;
        std::vector<Vec2> corners;
        for (std::size_t k = i; k < end; ++k) {
            low = glm::min(low, vertices[k].position);
            high = glm::max(high, vertices[k].position);
            corners.push_back(vertices[k].position);
        }
        quads.push_back(
            {kind, (low + high) * 0.5f, vertices[i].shape, vertices[i].color, std::move(corners)});
        i = end;
    }
    return quads;
}

class UiPainterTest : public ::testing::Test {
  protected:
    // With the anchor at the screen's top left corner, `offset` is the widget's centre in screen
    // units: one at x = 300 and 300 wide starts at 150. The expected positions in the tests rest
    // on this.
    Widget& widget(const std::string& name, Vec2 offset, Vec2 size, SceneObject* parent = nullptr) {
        Widget& w = scene.createObject({.name = name, .parent = parent}).add<Widget>();
        w.anchor = {0.0f, 0.0f};
        w.offset = offset;
        w.size = size;
        return w;
    }
    // Paints into a fresh list, at one UI unit a pixel, so two calls can be compared before and
    // after a change to the scene.
    std::vector<Quad> paint() {
        std::vector<UiVertex> vertices;
        painter.paint(scene, screen, 1.0f, vertices);
        return shapesOf(vertices);
    }
    // The level's map (its MAPSystem object, with no Widget), following `player` and seeing
    // kMapRange metres each way.
    Minimap& addMinimap(SceneObject& player) {
        Minimap& minimap = scene.createObject({.name = "MAPSystem"}).add<Minimap>();
        minimap.player = player;
        minimap.range = kMapRange;
        return minimap;
    }
    // Where a map with no Widget is drawn: its middle, in the screen's top right corner.
    Vec2 mapCentre() const {
        return {screen.size.x - UiPainter::kMinimapMargin - UiPainter::kMinimapSize / 2,
                UiPainter::kMinimapMargin + UiPainter::kMinimapSize / 2};
    }
    static constexpr float kMapRange = 60.0f;
    // The map's scale: screen units a metre.
    static constexpr float kMapPerMetre = UiPainter::kMinimapSize / 2 / kMapRange;

    // Keeps the order of drawing, which the tests rely on when they pick shapes by index or take
    // the last one.
    static std::vector<Quad> only(const std::vector<Quad>& quads, UiShape kind) {
        std::vector<Quad> out;
        std::copy_if(quads.begin(), quads.end(), std::back_inserter(out),
                     [&](const Quad& q) { return q.kind == kind; });
        return out;
    }

    // The order of these members matters: the scene and the log come from the engine, and the
    // painter takes the atlas, so each is built after what it needs.
    Engine engine;
    Scene& scene = engine.resetScene(2, "ui");
    GlyphAtlas atlas{FontFiles{}, engine.log()};
    UiPainter painter{atlas, engine.log()};
    UiScreen screen{{1280.0f, 720.0f}};
};

}  // namespace

TEST_F(UiPainterTest, PanelsHideAndFadeEverythingUnderThem) {
    // This object and Inner carry a Panel but no Widget, so they draw nothing themselves; the two
    // shapes expected are the boxes of Card and Button.
    SceneObject& panel = scene.createObject({.name = "PausedPanel"});
    Panel& p = panel.add<Panel>();
    widget("Card", {300, 300}, {200, 100}, &panel).color = {0.2f, 0.3f, 0.4f};
    SceneObject& inner = scene.createObject({.name = "Inner", .parent = &panel});
    inner.add<Panel>().alpha = 0.5f;
    widget("Button", {300, 400}, {100, 50}, &inner).opacity = 0.8f;

    ASSERT_EQ(paint().size(), 2u);
    p.alpha = 0.5f;
    const auto faded = paint();
    EXPECT_FLOAT_EQ(faded[0].color.a, 0.5f);
    // 0.8 of its own, 0.5 from Inner and 0.5 from PausedPanel give 0.2. Card has no Inner above it
    // and stays at 0.5.
    EXPECT_FLOAT_EQ(faded[1].color.a, 0.8f * 0.5f * 0.5f) << "alphas multiply down the hierarchy";
    p.alpha = 0.0f;
    EXPECT_TRUE(paint().empty()) << "a panel at alpha 0 hides all under it";
    p.alpha = 1.0f;
    // Switching off Inner takes Button away and leaves Card, whose own panel is shown again.
    inner.setActive(false);
    EXPECT_EQ(paint().size(), 1u);
}

TEST_F(UiPainterTest, LaterWidgetsInTheHierarchyAreDrawnOver) {
    // The widgets are made in the order B, A1, A, the exact reverse of the order expected, so a
    // painter that went by when they were added would fail.
    SceneObject& a = scene.createObject({.name = "A"});
    widget("B", {100, 100}, {50, 50}).color = {0, 1, 0};
    widget("A1", {200, 100}, {50, 50}, &a).color = {1, 0, 0};
    // Depth first: A's child comes right after A, before the later top-level B.
    a.add<Widget>().color = {0, 0, 1};
    const auto quads = paint();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(Vec3(quads[0].color), Vec3(0, 0, 1));
    EXPECT_EQ(Vec3(quads[1].color), Vec3(1, 0, 0));
    EXPECT_EQ(Vec3(quads[2].color), Vec3(0, 1, 0));
}

TEST_F(UiPainterTest, TheHungerBarFillsFromTheLeft) {
    Widget& bar = widget("HungerBar", {300, 56}, {300, 30});
    // Hides the widget's own box, so that the one shape painted is the sprite's fill.
    bar.opacity = 0.0f;
    Sprite& fill = bar.object().add<Sprite>();
    // The bar is 300 wide around x = 300, so its left end is at 150 and the fills are 300, 150 and
    // 30 wide. At 30 the half width is 15, which caps the corner radius.
    for (float amount : {1.0f, 0.5f, 0.1f}) {
        fill.setFillAmount(amount);
        const auto quads = paint();
        ASSERT_EQ(quads.size(), 1u);
        const float halfWidth = quads[0].shape.x;
        EXPECT_NEAR(2.0f * halfWidth, 300.0f * amount, 1e-3f);
        EXPECT_NEAR(quads[0].centre.x - halfWidth, 150.0f, 1e-3f) << "the left end stays";
        EXPECT_LE(quads[0].shape.z, std::min(halfWidth, quads[0].shape.y)) << "corners fit a short fill";
    }
    // An empty bar must give no shape at all, not a box of no width.
    fill.setFillAmount(0.0f);
    EXPECT_TRUE(paint().empty());
}

namespace {

// The UI shader's distance to a rounded box or ring (v_shape) at `p`, from the box's centre.
float shapeDistance(Vec2 p, Vec4 shape) {
    // `d` is how far `p` lies beyond the box shrunk by its corner radius, on each axis. The first
    // term measures outside it, the second inside, and taking off the radius rounds the corners.
    // With half sizes 100 and 50 and no radius, p = (110, 0) gives d = (10, -50) and a distance of
    // 10.
    const Vec2 d = glm::abs(p) - (Vec2(shape) - shape.z);
    float distance = glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f) - shape.z;
    // A ring is the band from the outer edge inwards, measured from its middle line. With a
    // thickness of 4, a box distance of 0 or -4 gives 0, the two edges, and -2 gives -2, the
    // middle; the hole further in comes out positive.
    if (shape.w > 0.0f) distance = std::abs(distance + 0.5f * shape.w) - 0.5f * shape.w;
    return distance;
}

bool insideTriangles(Vec2 p, const std::vector<Vec2>& corners) {
    const auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
    // Tests the point against each triangle by its three weights, which add up to 1 and are not
    // negative inside. Dividing by the signed area makes either winding work.
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Vec2 a = corners[i], b = corners[i + 1], c = corners[i + 2];
        const float area = cross(b - a, c - a);
        // A triangle without area covers nothing and would divide by nearly zero.
        if (std::abs(area) < 1e-6f) continue;
        const float u = cross(b - p, c - p) / area, v = cross(c - p, a - p) / area, w = 1.0f - u - v;
        // The small allowance counts a point on an edge shared by two triangles as inside, where
        // rounding could put it just outside both.
        if (u >= -1e-4f && v >= -1e-4f && w >= -1e-4f) return true;
    }
    return false;
}

// Triangles that overlap count twice, which is wanted here: pixels drawn twice are blended twice.
float areaOf(const std::vector<Vec2>& corners) {
    float sum = 0.0f;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Vec2 ab = corners[i + 1] - corners[i], ac = corners[i + 2] - corners[i];
        sum += 0.5f * std::abs(ab.x * ac.y - ab.y * ac.x);
    }
    return sum;
}

}  // namespace

// A rounded box is drawn as triangles that hold every pixel its shader colours (the smoothed
// edge included) and little else: every covered pixel costs a blend, so a ring leaves out its
// hole and a disc the corners of its square.
TEST(UiPainterShapes, RoundedBoxesAndRingsCoverEveryPixelTheyColourAndLittleMore) {
    struct Case {
        const char* name;
        Vec2 size;
        float corner;
        bool joystick, highContrastButton;
        // UI units a pixel: above 1 for a small screen, where the smoothed edge is wider in UI
        // units, and below 1 for a sharp one.
        float unitsPerPixel;
        float mostOfQuads;  // the share of their bounding squares the shapes may cover together
    };
    // The limits follow from the shapes. A sharp box may fill its square. The pill's four corners
    // leave out (4 - pi) * 32 * 32, about 879 of 380 * 64 = 24320 units, or 3.6 %, so 0.99 fails
    // if the corners are not cut. The joystick's limit of 0.6 is below the pi / 4, about 0.79, of
    // full discs, so its ring has to leave out the hole.
    const Case cases[] = {
        {"a sharp box", {200, 100}, 0.0f, false, false, 1.0f, 1.0f},
        {"a rounded button", {108, 108}, 24.0f, false, false, 1.0f, 0.99f},
        {"a pill, on a small screen", {380, 64}, 32.0f, false, false, 1.5f, 0.99f},
        {"the joystick's disc, ring and knob", {260, 260}, 12.0f, true, false, 1.0f, 0.6f},
        {"the joystick on a sharp phone", {260, 260}, 12.0f, true, false, 0.6f, 0.6f},
        {"a high-contrast button and its ring", {200, 100}, 24.0f, false, true, 1.0f, 0.7f},
        {"a ring thicker than its box is wide", {6, 6}, 2.0f, false, true, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Scene& scene = engine.resetScene(2, "ui");
        GlyphAtlas atlas{FontFiles{}, engine.log()};
        UiPainter painter{atlas, engine.log()};
        UiContrast contrast;
        engine.provide<UiContrast>(contrast);
        contrast.set(c.highContrastButton);
        Widget& w = scene.createObject({.name = "Shape"}).add<Widget>();
        w.anchor = {0.0f, 0.0f};
        w.offset = {400, 300};
        w.size = c.size;
        w.corner = c.corner;
        w.opacity = 0.5f;
        if (c.joystick) w.object().add<Joystick>();
        if (c.highContrastButton) w.object().add<Button>();
        std::vector<UiVertex> vertices;
        painter.paint(scene, UiScreen{{1280.0f, 720.0f}}, c.unitsPerPixel, vertices);
        std::vector<Quad> boxes;
        // Other kinds of shape are dropped, since the distance function describes boxes and rings
        // alone.
        for (Quad& q : shapesOf(vertices))
            if (q.kind == UiShape::RoundedBox) boxes.push_back(std::move(q));
        ASSERT_FALSE(boxes.empty());
        const float unitsPerPixel = c.unitsPerPixel;
        float drawn = 0.0f, quads = 0.0f;
        for (const Quad& box : boxes) {
            // Where the shader's smoothing (fwidth, at most the diagonal of a pixel) still colours.
            const float reach = 0.5f * std::sqrt(2.0f) * unitsPerPixel;
            // Looks 3 pixels past the box on every side, well beyond the 0.71 of a pixel that
            // `reach` comes to, so the whole smoothed edge is searched.
            const Vec2 half = Vec2(box.shape) + 3.0f * unitsPerPixel;
            // A step of about a third of a pixel, so that a gap narrower than a pixel is still
            // hit.
            const float step = 0.37f * unitsPerPixel;
            int missed = 0;
            for (float y = -half.y; y <= half.y; y += step)
                for (float x = -half.x; x <= half.x; x += step)
                    if (shapeDistance({x, y}, box.shape) < reach &&
                        !insideTriangles(box.centre + Vec2{x, y}, box.corners))
                        ++missed;
            EXPECT_EQ(missed, 0) << "points the shader colours outside the triangles, ring " << box.shape.w;
            drawn += areaOf(box.corners);
            // The bounding square includes 1.5 pixels of margin a side: the sharp box of 200 by
            // 100 counts as 203 by 103. The sums run over the case's shapes together, so the
            // joystick's knob may fill more of its square than its ring does.
            const Vec2 quad = 2.0f * (Vec2(box.shape) + 1.5f * unitsPerPixel);  // a box and its smoothing
            quads += quad.x * quad.y;
        }
        EXPECT_LE(drawn, c.mostOfQuads * quads) << "of " << boxes.size() << " shapes";
    }
}

TEST_F(UiPainterTest, APressedButtonLooksPressed) {
    Widget& w = widget("Pause", {500, 300}, {100, 100});
    w.color = {1.0f, 0.6f, 0.2f};
    Button& b = w.object().add<Button>();
    // at(0) is the button's box, and throws if nothing was painted. The picture is taken before
    // setPressed, as the look is judged by comparing the two.
    const Quad up = paint().at(0);
    b.setPressed(true);
    const Quad down = paint().at(0);
    // Pressed means smaller and darker around the same centre; how much is left open, so the look
    // can be tuned without touching this test.
    EXPECT_LT(down.shape.x, up.shape.x);
    EXPECT_LT(glm::length(Vec3(down.color)), glm::length(Vec3(up.color)));
    EXPECT_EQ(down.centre, up.centre);
}

TEST_F(UiPainterTest, TheJoysticksKnobFollowsTheStick) {
    Widget& w = widget("ETJoyStick", {200, 500}, {200, 200});
    Joystick& stick = w.object().add<Joystick>();
    // The knob is drawn last, over the disc and the ring, so it is the last rounded box. The
    // lambda paints anew at each call and so sees the stick's latest position.
    auto knob = [&] { return only(paint(), UiShape::RoundedBox).back().centre; };
    EXPECT_LT(glm::distance(knob(), Vec2(200, 500)), 1e-3f);
    stick.setStick({1.0f, 0.0f});
    // The widget is 200 wide around (200, 500), so the knob must move more than 50 units, half the
    // way to the rim.
    EXPECT_GT(knob().x, 250.0f);
    stick.setStick({0.0f, 1.0f});
    // The stick's y points up and the screen's points down, so a stick at y = 1 must make the
    // knob's y smaller.
    EXPECT_LT(knob().y, 450.0f) << "stick up is screen up";
    EXPECT_NEAR(knob().x, 200.0f, 1e-3f);
}

TEST_F(UiPainterTest, IconsAndTextAreDrawnWhereTheirWidgetIs) {
    Widget& pause = widget("Pause", {100, 100}, {100, 100});
    pause.icon = "pause";
    Widget& counter = widget("Counter", {600, 60}, {200, 76});
    counter.icon = "paw";
    counter.object().add<Label>().text = "12";
    const auto quads = paint();
    const auto icons = only(quads, UiShape::Icon);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_LT(glm::distance(icons[0].centre, Vec2(100, 100)), 1e-3f);
    // The counter spans 500 to 700, so its icon's middle must lie in the first 60 units. An icon
    // without text, as on Pause, sits in the widget's centre.
    EXPECT_LT(icons[1].centre.x, 560.0f) << "beside text the icon keeps to the left end";
    const auto glyphs = only(quads, UiShape::Glyph);
    // The skip stands this late because icons need no font: they are checked on every machine, and
    // the digits where the font exists.
    if (atlas.empty()) GTEST_SKIP() << "no DejaVu font on this machine";
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_GT(glyphs[0].centre.x, icons[1].centre.x);
    EXPECT_LT(glyphs[0].centre.x, glyphs[1].centre.x);
}

TEST_F(UiPainterTest, ContentFaultsAreSaidOnceAndDrawNothing) {
    // In place before the first paint, since that is when the faults are logged.
    LogCapture log(engine.log());
    widget("Odd", {100, 100}, {80, 80}).icon = "paws";
    scene.createObject({.name = "Loose"}).add<Label>().text = "where am I";
    // Three paints with each message counted once show that the painter remembers what it has
    // said; otherwise a fault would fill the log at every frame.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(only(paint(), UiShape::Icon).size(), 0u);
    EXPECT_EQ(log.countContaining("names no icon 'paws'"), 1u);
    EXPECT_EQ(log.countContaining("Label on 'Loose' has no Widget"), 1u);
}

TEST_F(UiPainterTest, TheMinimapShowsTheTerrainThePreyAndThePlayer) {
    scene.createObject({.name = "Ground"}).add<Terrain>(TerrainDef{.size = 200.0f, .resolution = 8});
    // The view of 60 m each way around (10, 10) spans -50 to 70 on both axes, inside the ground's
    // -100 to 100, so the map stays centred on the lion.
    SceneObject& lion = scene.createObject({.name = "Lion", .tag = "Player", .position = {10, 0, 10}});
    lion.setLocalRotation(fromEuler({0.0f, 90.0f, 0.0f}));
    scene.createObject({.name = "Near", .tag = "Enemy", .position = {10, 0, 40}});
    scene.createObject({.name = "Far", .tag = "Enemy", .position = {10, 0, 300}});
    scene.createObject({.name = "Gone", .tag = "Enemy", .active = false, .position = {10, 0, 20}});
    SceneObject& map = addMinimap(lion).object();

    const auto quads = paint();
    const Vec2 centre = mapCentre();
    const auto arrows = only(quads, UiShape::Icon);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_LT(glm::distance(arrows[0].centre, centre), 1e-3f) << "the map is centred on the player";
    const auto dots = only(quads, UiShape::RoundedBox);
    // The ground with the background showing through it, one dot (the far prey is off the map,
    // the switched-off one is not drawn), the border.
    ASSERT_EQ(dots.size(), 3u);
    // One box, blended once, gives what the ground blended over the background gave.
    const auto blend = [](Vec4 top, Vec3 under) { return Vec3(top) * top.a + under * (1.0f - top.a); };
    // The ground's colour on the map: the mean of its low and high colours, darkened to three
    // quarters.
    const Vec3 ground = Vec3(scene.findComponent<Terrain>()->def().lowColor +
                             scene.findComponent<Terrain>()->def().highColor) *
                        0.5f * 0.75f;
    // The blend is linear in the colour beneath. Black checks the colour the box adds, and white
    // then checks how much it lets through: 0.1 * 0.4 = 0.04, an alpha of 0.96.
    for (const Vec3 under : {Vec3{0.0f}, Vec3{1.0f}, Vec3{0.9f, 0.5f, 0.2f}}) {
        const Vec3 twice = blend({ground, 0.9f}, blend({0.08f, 0.12f, 0.08f, 0.6f}, under));
        EXPECT_LT(glm::distance(blend(dots[0].color, under), twice), 1e-5f);
    }
    const Quad& near = dots[1];
    // The prey stands at the lion's x and 30 m further along z, so its dot is straight above the
    // middle, a quarter of the map's height away.
    EXPECT_NEAR(near.centre.x, centre.x, 1e-3f);
    EXPECT_NEAR(near.centre.y, centre.y - 30.0f * kMapPerMetre, 1e-3f) << "north is up";
    // Nothing else in this scene has UI, so with the map off the list must be empty.
    map.setActive(false);
    EXPECT_TRUE(paint().empty());
}

// A lake shows on the map where it lies, in the water's colour; a dry bed does not.
TEST_F(UiPainterTest, TheMinimapShowsTheWater) {
    // A single round hollow, as `from` and `to` are the same point: 4 m deep at (30, 0). The wet
    // copy differs in its water level alone, so any change on the map comes from the water.
    const TerrainDef dry{
        .size = 200.0f,
        .resolution = 32,
        .landforms = {{.from = {30, 0}, .to = {30, 0}, .radius = 12, .slope = 6, .height = -4}}};
    TerrainDef wet = dry;
    wet.waterLevel = -1.0f;
    Terrain& ground = scene.createObject({.name = "Ground"}).add<Terrain>(wet);
    SceneObject& lion = scene.createObject({.name = "Lion", .tag = "Player"});
    addMinimap(lion);
    const Vec2 centre = mapCentre();
    // Finds the water by its colour, since a box carries no other mark of what it shows.
    const auto water = [&] {
        std::vector<Quad> out;
        for (const Quad& q : only(paint(), UiShape::RoundedBox))
            if (glm::distance(Vec3(q.color), ground.def().waterColor) < 1e-4f) out.push_back(q);
        return out;
    };
    const auto lake = water();
    ASSERT_FALSE(lake.empty()) << "the lake is on the map";
    for (const Quad& q : lake) {
        // Each box of water lies over the pond, 30 m east of the lion, within its banks.
        const Vec2 metres = (q.centre - centre) / kMapPerMetre;
        // The radius of 12 and the slope of 6 put the banks 18 m from the middle; the limit leaves
        // one metre over.
        EXPECT_LT(glm::distance(metres, Vec2(30.0f, 0.0f)), 19.0f) << metres.x << ", " << metres.y;
    }
    // The definition is replaced on the terrain already painted, so the map must follow the ground
    // as it is now and not keep the first picture.
    ground.setDef(dry);
    EXPECT_TRUE(water().empty()) << "no water, nothing blue";
}

TEST_F(UiPainterTest, AShownCoveringScreenHidesTheUiDrawnBeforeIt) {
    widget("HintBanner", {640, 170}, {1000, 90});
    SceneObject& paused = scene.createObject({.name = "PausedPanel"});
    Panel& panel = paused.add<Panel>();
    panel.covers = true;
    widget("Card", {640, 360}, {700, 560}, &paused);
    widget("Later", {100, 600}, {100, 100});
    auto quads = only(paint(), UiShape::RoundedBox);
    ASSERT_EQ(quads.size(), 2u) << "the card and what comes after it";
    EXPECT_LT(glm::distance(quads[0].centre, Vec2(640, 360)), 1e-3f);
    panel.alpha = 0.0f;
    // The count is 2 again but the pair has changed: the card is gone with its panel, and the hint
    // banner is back beside Later.
    EXPECT_EQ(only(paint(), UiShape::RoundedBox).size(), 2u) << "hidden, it hides nothing";
}

TEST_F(UiPainterTest, LabelsAreDrawnAtThePlayersTextScale) {
    if (atlas.empty()) GTEST_SKIP() << "no DejaVu font on this machine";
    widget("Menu", {640, 360}, {600, 120}).object().add<Label>().text = "M";
    // One letter gives one glyph, so the distance from the lowest to the highest vertex is the
    // height it is drawn at.
    const auto glyphHeight = [&] {
        std::vector<UiVertex> vertices;
        painter.paint(scene, screen, 1.0f, vertices);
        float low = 1e9f, high = -1e9f;
        for (const UiVertex& v : vertices)
            if (static_cast<UiShape>(static_cast<int>(v.kind)) == UiShape::Glyph) {
                low = std::min(low, v.position.y);
                high = std::max(high, v.position.y);
            }
        return high - low;
    };
    // Measured before any TextScale is provided, so this is the size labels have without one.
    const float atOne = glyphHeight();
    TextScale scale;
    engine.provide<TextScale>(scale);
    // Set after it was provided, so the painter has to read the object's current value when it
    // paints.
    scale.set(1.5f);
    EXPECT_NEAR(glyphHeight(), 1.5f * atOne, 0.01f * atOne);
    scale.set(9.0f);
    EXPECT_NEAR(glyphHeight(), 1.5f * atOne, 0.01f * atOne) << "the scale stops at 150%";
}

TEST_F(UiPainterTest, HighContrastMakesBoxesSolidAndDarkAndRingsTheButtons) {
    Widget& button = widget("Resume", {500, 300}, {200, 100});
    button.color = {0.95f, 0.68f, 0.18f};  // amber: too light under white text
    button.opacity = 0.6f;
    button.object().add<Button>();
    // 4000 by 4000 around the screen's middle, so it reaches past every edge of 1280 by 720; that
    // is what sets it apart from the button below.
    Widget& backdrop = widget("Dim", {640, 360}, {4000, 4000});
    backdrop.color = {0.0f, 0.0f, 0.0f};
    backdrop.opacity = 0.5f;
    const auto boxes = [&] { return only(paint(), UiShape::RoundedBox); };
    // Painted before a UiContrast is provided, so this is the normal look: the button's box, then
    // the backdrop's.
    ASSERT_EQ(boxes().size(), 2u) << "the button and the backdrop, no ring";

    UiContrast contrast;
    engine.provide<UiContrast>(contrast);
    contrast.set(true);
    const auto high = boxes();
    ASSERT_EQ(high.size(), 3u) << "the button, its white ring, the backdrop";
    EXPECT_FLOAT_EQ(high[0].color.a, 1.0f) << "solid";
    // The button's own amber is the measure, since its box keeps that hue but must get darker to
    // carry white text.
    EXPECT_LT(glm::length(Vec3(high[0].color)), glm::length(button.color)) << "darkened";
    EXPECT_EQ(high[1].color, Vec4(1.0f)) << "the ring";
    EXPECT_GT(high[1].shape.w, 0.0f) << "a ring, not a box";
    EXPECT_FLOAT_EQ(high[2].color.a, 0.5f) << "a backdrop over the whole screen still lets the game show";
}

TEST_F(UiPainterTest, TheMinimapKeepsItsViewOverTheGround) {
    // The ground spans -100..100; at the corner the view (60 each way) stops at the edge.
    scene.createObject({.name = "Ground"}).add<Terrain>(TerrainDef{.size = 200.0f, .resolution = 8});
    // The view's middle can go no further than 100 - 60 = 40 on either axis, so it stops at (40,
    // -40). The lion is 55 m east and 55 m south of that.
    SceneObject& lion = scene.createObject({.name = "Lion", .tag = "Player", .position = {95, 0, -95}});
    addMinimap(lion);
    const auto quads = paint();
    const Vec2 centre = mapCentre();
    const auto boxes = only(quads, UiShape::RoundedBox);
    ASSERT_EQ(boxes.size(), 2u);  // the ground over the background, the border
    EXPECT_LT(glm::distance(boxes[0].centre, centre), 1e-3f) << "ground under the whole map";
    // Full half sizes show that the ground fills the map, with no strip of empty background at the
    // edge.
    EXPECT_FLOAT_EQ(boxes[0].shape.x, UiPainter::kMinimapSize / 2);
    EXPECT_FLOAT_EQ(boxes[0].shape.y, UiPainter::kMinimapSize / 2);
    const auto arrows = only(quads, UiShape::Icon);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(arrows[0].centre.x, centre.x + 55.0f * kMapPerMetre, 1e-2f)
        << "the player moves off the middle";
    // South is down on the map, so the lower z adds to the screen's y.
    EXPECT_NEAR(arrows[0].centre.y, centre.y + 55.0f * kMapPerMetre, 1e-2f);
}
