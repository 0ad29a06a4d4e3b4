// How a label is laid out in its widget: beside its icon and inside its margins, shrunk while too
// wide or too tall, with its lines evened out, and at the player's text scale where it has room.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/LabelLayout.h"
#include "platform/ui/Label.h"

using namespace prowl;

namespace {

class LabelLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (atlas.empty()) GTEST_SKIP() << "no DejaVu font on this machine (fonts-dejavu-core)";
    }
    // A label of `text` at `fontSize` on a widget of `size` at the origin, with `icon` when given.
    Label& label(const std::string& text, float fontSize, Vec2 size, const std::string& icon = {}) {
        SceneObject& o = scene.createObject({.name = "Label" + std::to_string(++count)});
        Widget& w = o.add<Widget>();
        w.anchor = {0.0f, 0.0f};
        w.size = size;
        w.offset = size * 0.5f;
        w.icon = icon;
        Label& l = o.add<Label>();
        l.text = text;
        l.fontSize = fontSize;
        return l;
    }
    UiRect box(const Label& l) const { return l.object().get<Widget>()->rect(UiScreen{}); }

    Engine engine;
    Scene& scene = engine.resetScene(1, "labels");
    GlyphAtlas atlas{FontFiles{}, engine.log()};
    int count = 0;
};

}  // namespace

TEST_F(LabelLayoutTest, TheRoomKeepsBesideTheIconAndInsideTheMargins) {
    const Label& plain = label("MENU", 34, {400, 100});
    const Label& withIcon = label("MENU", 34, {400, 100}, "home");
    const UiRect a = labelRoom(plain, box(plain)), b = labelRoom(withIcon, box(withIcon));
    EXPECT_FLOAT_EQ(a.min.x, kLabelMarginShare * 100.0f);
    EXPECT_FLOAT_EQ(a.max.x, 400.0f - kLabelMarginShare * 100.0f);
    EXPECT_FLOAT_EQ(b.min.x, 100.0f + kLabelMarginShare * 100.0f) << "the icon's square is the box's height";
    const Label& tall = label("MENU", 34, {400, 300});
    EXPECT_FLOAT_EQ(labelRoom(tall, box(tall)).min.x, kLabelMargin) << "the margin has a ceiling";
}

TEST_F(LabelLayoutTest, TextShrinksUntilItFitsInWidthAndHeight) {
    struct Case {
        const char* what;
        std::string text;
        Vec2 size;
        bool shrinks;
    };
    const Case cases[] = {
        {"a short word with room", "RATE", {300, 100}, false},
        {"one word wider than the room", "AGAINAGAIN", {200, 100}, true},
        {"a paragraph too tall once wrapped",
         "Catch prey before the hunger bar runs out. Catch it soon.",
         {400, 90},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Label& l = label(c.text, 34, c.size);
        const PlacedLabel placed = placeLabel(atlas, l, box(l), 1.0f);
        EXPECT_TRUE(placed.fits);
        EXPECT_LE(placed.layout.size.x, placed.room.size().x);
        EXPECT_LE(placed.layout.size.y, placed.room.size().y);
        EXPECT_EQ(placed.fontSize < 34.0f, c.shrinks) << placed.fontSize;
    }
    const Label& hopeless = label("ACHASHVEROSHACHASHVEROSH", 34, {100, 100});
    const PlacedLabel floor = placeLabel(atlas, hopeless, box(hopeless), 1.0f);
    EXPECT_FALSE(floor.fits);
    EXPECT_FLOAT_EQ(floor.fontSize, 34.0f * kSmallestText) << "no smaller than the floor";
}

TEST_F(LabelLayoutTest, WrappedLinesAreEvenedOut) {
    const std::string text = "Catch prey before the hunger bar runs out.";
    // Wide enough for all but the last word on the first line.
    const float oneShort =
        atlas.layout("Catch prey before the hunger bar runs", FontFace::Regular, 24, 0).size.x;
    const Label& l = label(text, 24, {oneShort + 40.0f, 200});
    const PlacedLabel placed = placeLabel(atlas, l, box(l), 1.0f);
    const TextLayout greedy = atlas.layout(text, FontFace::Regular, 24, placed.room.size().x);
    ASSERT_EQ(placed.layout.size.y, greedy.size.y) << "as many lines as the plain wrap";
    EXPECT_LT(placed.layout.size.x, 0.7f * greedy.size.x) << "two lines of about half, not one word alone";
}

TEST_F(LabelLayoutTest, LargerTextGrowsWhereThereIsRoomAndNeverEndsSmaller) {
    const Label& roomy = label("MENU", 30, {600, 120});
    EXPECT_FLOAT_EQ(placeLabel(atlas, roomy, box(roomy), 1.5f).fontSize, 45.0f);
    // Fits at its own size, but not at 150%: it comes down to its own size, not below.
    const float width = atlas.layout("AGAIN", FontFace::Bold, 34, 0).size.x;
    const Label& tight = label("AGAIN", 34, {width + 2.0f * kLabelMargin + 6.0f, 200});
    const PlacedLabel placed = placeLabel(atlas, tight, box(tight), 1.5f);
    EXPECT_TRUE(placed.fits);
    EXPECT_GE(placed.fontSize, 34.0f);
    EXPECT_LT(placed.fontSize, 51.0f);
    EXPECT_FLOAT_EQ(placeLabel(atlas, tight, box(tight), 1.0f).fontSize, 34.0f);
}
