// Text: UTF-8 from content read safely, the glyph atlas baked from DejaVu Sans, words wrapped at
// a width and lines centred.

#include <gtest/gtest.h>

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/render/GlyphAtlas.h"
#include "platform/render/UiIcons.h"

using namespace prowl;

TEST(Utf8, CharactersComeOutAndBrokenBytesBecomeReplacements) {
    struct Case {
        std::string text;
        std::u32string chars;
    };
    // The last case traces the recovery rule: E2 announces three bytes, but 28 is no continuation,
    // so E2 alone becomes U+FFFD, 28 is read afresh as '(' and A1, now a stray continuation,
    // becomes a second U+FFFD. A broken sequence must not swallow the good character after it.
    const Case cases[] = {
        {"Lion", U"Lion"},
        {"L\xC3\xB6we", U"L\u00F6we"},        // two bytes
        {"5 \xE2\x82\xAC", U"5 \u20AC"},      // three
        {"\xF0\x9F\xA6\x81", U"\U0001F981"},  // four
        {"a\xC3", U"a\uFFFD"},                // cut short at the end
        {"\x80x", U"\uFFFDx"},                // a continuation byte on its own
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},   // a lead byte without its continuations
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.chars) << c.text;
}

class GlyphAtlasTest : public ::testing::Test {
  protected:
    // The members are built before SetUp runs, so the atlas has already tried its fonts here; a
    // skip in SetUp keeps the test's body from running.
    void SetUp() override {
        if (atlas.empty()) GTEST_SKIP() << "no DejaVu font on this machine (fonts-dejavu-core)";
    }
    // Declared before the atlas: members are built in this order, and the atlas's constructor is
    // handed the log.
    DevLog log;
    GlyphAtlas atlas{FontFiles{}, log};
};

TEST_F(GlyphAtlasTest, GlyphsAreBakedOnFirstUseInsideTheAtlas) {
    // The revision is copied out as a number before the glyph is asked for, so the comparison is
    // with the atlas as it stood then.
    const std::uint64_t fresh = atlas.image().revision;
    atlas.glyph(FontFace::Bold, U'Z');
    EXPECT_GT(atlas.image().revision, fresh) << "a new glyph changes the atlas";
    const std::uint64_t baked = atlas.image().revision;
    atlas.glyph(FontFace::Bold, U'Z');
    EXPECT_EQ(atlas.image().revision, baked) << "a glyph is baked once";
    // The space is in the list on purpose: it has no ink, yet its advance must be above zero or
    // words would run together.
    for (FontFace face : {FontFace::Regular, FontFace::Bold})
        for (char32_t c : std::u32string(U"Aa?\u00E9\u2026 ")) {
            const Glyph* g = atlas.glyph(face, c);
            ASSERT_NE(g, nullptr);
            EXPECT_GE(g->uvMin.x, 0.0f);
            EXPECT_GE(g->uvMin.y, 0.0f);
            EXPECT_LE(g->uvMax.x, 1.0f);
            EXPECT_LE(g->uvMax.y, 1.0f);
            EXPECT_GT(g->advance, 0.0f);
            // The atlas holds whole rows, down to the lowest row a glyph reaches.
            const AtlasImage& image = atlas.image();
            // The pixels may stop short of width times height, so the rows present are counted
            // from the vector's size. A glyph whose uvMax.y is 0.25 in an image 1024 high ends at
            // row 256, and at least 256 rows must be there.
            const auto width = static_cast<std::size_t>(image.width);
            ASSERT_EQ(image.pixels.size() % width, 0u);
            EXPECT_LE(g->uvMax.y * static_cast<float>(image.height),
                      static_cast<float>(image.pixels.size() / width));
        }
    // Sharing the uvMin of '?' shows that the missing character points at the same baked picture.
    // `missing` is still read once the atlas has been asked for another glyph, so its pointer has
    // to stay good.
    const Glyph* missing = atlas.glyph(FontFace::Regular, U'\u4E2D');
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->uvMin, atlas.glyph(FontFace::Regular, U'?')->uvMin)
        << "a character the font lacks shows as '?'";
}

// The atlas's own distance field is stb_truetype's to the byte, for every character the game can
// show: printable ASCII, the replacement and missing-glyph characters and whatever else the
// content's text holds, in both faces, at the bake's size and at sizes and paddings where the
// edges' reach and the padding differ.
TEST(GlyphField, EveryCharacterBakesAsStbTruetypeBakesIt) {
    // A set, so that a character found in many files is compared once per face and size.
    std::set<char32_t> chars{U'\uFFFD', U'\u00E9', U'\u2026'};
    for (char32_t c = U' '; c <= U'~'; ++c) chars.insert(c);
    // PROWL_CONTENT points the test at another content folder; without it the source tree's own is
    // read. A folder that does not exist makes the directory iterator throw, which fails the test.
    const char* contentDir = std::getenv("PROWL_CONTENT");
    const std::filesystem::path content = contentDir ? contentDir : PROWL_SOURCE_DIR "/content";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The whole JSON text is decoded, keys and punctuation too, which takes in more than the
        // game shows but misses no string. Line breaks and tabs lie below the space and are left
        // out.
        for (char32_t c : decodeUtf8(text))
            if (c >= U' ') chars.insert(c);
    }
    struct Case {
        float pixels;
        int padding;
        float distanceScale;
    };
    // The field is 128 on the outline and falls by the distance scale for each pixel outwards. At
    // 64 it reaches 0 after 128 / 64 = 2 pixels, just the padding; at 14 it takes about 9.1,
    // slightly more than the padding of 9.
    const Case cases[] = {
        {GlyphAtlas::kBakePixels, GlyphAtlas::kPadding, GlyphAtlas::kDistanceScale},  // the atlas's bake
        {13.0f, 2, 64.0f},  // small: the padding is narrower than the bins
        {80.0f, 9, 14.0f},  // large: long edges, wide padding
    };
    const FontFiles files;
    for (const std::filesystem::path& path : {files.regular, files.bold}) {
        std::ifstream in(path, std::ios::binary);
        if (!in) GTEST_SKIP() << "no DejaVu font on this machine (fonts-dejavu-core)";
        // stbtt_fontinfo points into these bytes and does not copy them, so they must live as long
        // as `font` is used.
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
        stbtt_fontinfo font{};
        ASSERT_TRUE(stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)));
        for (const Case& k : cases) {
            const float scale = stbtt_ScaleForMappingEmToPixels(&font, k.pixels);
            for (char32_t c : chars) {
                const int glyph = stbtt_FindGlyphIndex(&font, static_cast<int>(c));
                // Zeroed because stb_truetype returns null without setting the sizes when a glyph
                // has no outline, as for the space. The atlas's field must then be 0 by 0 as well.
                int width = 0, height = 0, xoff = 0, yoff = 0;
                unsigned char* expected = stbtt_GetGlyphSDF(&font, scale, glyph, k.padding, 128,
                                                            k.distanceScale, &width, &height, &xoff, &yoff);
                const GlyphField field =
                    glyphDistanceField(font, scale, glyph, k.padding, 128, k.distanceScale);
                const std::string where = path.filename().string() + " U+" +
                                          std::to_string(static_cast<int>(c)) + " at " +
                                          std::to_string(k.pixels) + " px";
                EXPECT_EQ(field.width, width) << where;
                EXPECT_EQ(field.height, height) << where;
                EXPECT_EQ(field.xoff, xoff) << where;
                EXPECT_EQ(field.yoff, yoff) << where;
                // Copied before the bitmap is freed; a null bitmap becomes an empty vector, which
                // the field's pixels must equal.
                const std::vector<unsigned char> want =
                    expected ? std::vector<unsigned char>(expected, expected + width * height)
                             : std::vector<unsigned char>{};
                stbtt_FreeSDF(expected, nullptr);
                if (field.pixels == want) continue;
                // Counted over the length both share, so fields of different sizes are not read
                // past their end. A count of 0 here means that the lengths alone differ.
                int differing = 0;
                for (std::size_t i = 0; i < want.size() && i < field.pixels.size(); ++i)
                    differing += field.pixels[i] != want[i] ? 1 : 0;
                ADD_FAILURE() << where << ": " << differing << " of " << want.size() << " pixels differ";
            }
        }
    }
}

// Each icon's pixels are its distance from the outline at every pixel, clamped: the blocks the
// bake skips (far out or far in) hold what working every pixel out gives.
TEST_F(GlyphAtlasTest, EveryIconBakesAsItsDistanceAtEveryPixel) {
    // An icon's square runs from -1 to 1, 2 units over kIconPixels, and the padding adds a border
    // on both sides, hence 2 * pad.
    constexpr int pad = GlyphAtlas::kPadding, side = GlyphAtlas::kIconPixels + 2 * pad;
    constexpr float unitsPerPixel = 2.0f / GlyphAtlas::kIconPixels;
    for (int i = 1; i <= kIconCount; ++i) {
        const auto icon = static_cast<UiIcon>(i);
        const Glyph* g = atlas.icon(icon);
        ASSERT_NE(g, nullptr);
        const AtlasImage& image = atlas.image();
        // The uv went through a division, so it is rounded back to a whole pixel; cutting off the
        // fraction could land one pixel short.
        const int left = static_cast<int>(std::lround(g->uvMin.x * static_cast<float>(image.width)));
        const int top = static_cast<int>(std::lround(g->uvMin.y * static_cast<float>(image.height)));
        int wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Samples the pixel's middle, hence the 0.5. Rows run downwards while an icon's y
                // points up, so y is turned over; x = pad gives half a pixel in from the left edge
                // at -1.
                const Vec2 p{(static_cast<float>(x - pad) + 0.5f) * unitsPerPixel - 1.0f,
                             1.0f - (static_cast<float>(y - pad) + 0.5f) * unitsPerPixel};
                // Dividing by unitsPerPixel turns the distance into pixels. It is negative inside,
                // so ink comes out above 128. The clamp must come before the cast, which is
                // undefined for a float outside the byte's range.
                const float value =
                    128.0f - iconDistance(icon, p) / unitsPerPixel * GlyphAtlas::kDistanceScale;
                const auto expected = static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f));
                wrong +=
                    image.pixels[static_cast<std::size_t>((top + y) * image.width + left + x)] != expected;
            }
        EXPECT_EQ(wrong, 0) << "icon " << i;
    }
}

TEST_F(GlyphAtlasTest, WordsWrapAtTheWidthAndLinesAreCentred) {
    const float size = 32.0f;
    const TextLayout line = atlas.layout("Catch the sheep", FontFace::Regular, size, 0.0f);
    const TextLayout wrapped = atlas.layout("Catch the sheep", FontFace::Regular, size, line.size.x * 0.7f);
    EXPECT_NEAR(wrapped.size.y, 2.0f * line.size.y, 1e-3f) << "the last word goes to a second line";
    EXPECT_LT(wrapped.size.x, line.size.x * 0.7f + 1e-3f);
    // 5 + 3 + 5 letters make 13, so glyphs 8 to 12 are "sheep".
    ASSERT_EQ(wrapped.glyphs.size(), 13u) << "blanks draw nothing";
    // "sheep" alone on the second line sits in its middle.
    const float left = wrapped.glyphs[8].min.x, right = wrapped.glyphs[12].max.x;
    EXPECT_NEAR((left + right) * 0.5f, wrapped.size.x * 0.5f, size * 0.15f);

    const TextLayout twice = atlas.layout("Catch the sheep", FontFace::Regular, 2.0f * size, 0.0f);
    EXPECT_NEAR(twice.size.x, 2.0f * line.size.x, 1e-2f) << "layout scales with the size";
    // A line break in the text starts a line even with no width set. The exact match with a
    // Regular line also asks both faces for the same line height.
    EXPECT_EQ(atlas.layout("two\nlines", FontFace::Bold, size, 0.0f).size.y, 2.0f * line.size.y);
    EXPECT_EQ(atlas.layout("", FontFace::Bold, size, 100.0f).glyphs.size(), 0u);
    EXPECT_EQ(atlas.layout("averyveryverylongword", FontFace::Bold, size, 10.0f).size.y, line.size.y)
        << "a word wider than the width stays whole on its line";
}

TEST(GlyphAtlasFallback, WithoutFontsTheAtlasIsEmptyAndSaysSo) {
    DevLog log;
    // The capture is in place before the atlas is built, so that what the constructor logs is
    // counted: one message for each of the two files.
    LogCapture lines(log);
    GlyphAtlas atlas(FontFiles{"/no/such/font.ttf", "/no/such/bold.ttf"}, log);
    EXPECT_TRUE(atlas.empty());
    EXPECT_EQ(atlas.glyph(FontFace::Bold, U'A'), nullptr);
    EXPECT_TRUE(atlas.layout("text", FontFace::Regular, 32.0f, 0.0f).glyphs.empty());
    EXPECT_EQ(lines.countContaining("cannot be read"), 2u);
}
