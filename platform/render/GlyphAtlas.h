#pragma once
// The UI's text and icons: DejaVu Sans, regular and bold, through stb_truetype as signed-distance
// glyphs in one atlas, so labels stay sharp at every size from one small image; the icons of
// UiIcons.h are baked beside them from their distance functions. A glyph or icon is baked the
// first time it is drawn (start-up bakes nothing); the atlas's revision tells the renderer to
// upload it again. A character the fonts lack, or one that no longer fits, shows as '?'.
// Layout is plain: words wrap at a width, lines are centred, no kerning.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/DevLog.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/UiIcons.h"

struct stbtt_fontinfo;

namespace prowl {

enum class FontFace { Regular, Bold };

struct FontFiles {
    std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// One baked glyph, in pixels of the bake size.
struct Glyph {
    Vec2 uvMin{0.0f}, uvMax{0.0f};  // its box in the atlas, 0..1
    Vec2 offset{0.0f};              // top left of the box from the pen on the baseline, y down
    Vec2 size{0.0f};                // the box
    float advance = 0.0f;           // pen move to the next glyph
};

// A glyph box placed by layout, in the units of the font size asked for.
struct PlacedGlyph {
    Vec2 min{0.0f}, max{0.0f};  // y down, from the text block's top left
    Vec2 uvMin{0.0f}, uvMax{0.0f};
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Vec2 size{0.0f};  // the block's width and height
};

class GlyphAtlas {
  public:
    // Reads both faces. A font that cannot be read is said in the log (the other face stands in
    // for it); with neither, the atlas stays empty and no text is drawn.
    GlyphAtlas(const FontFiles& files, DevLog& log);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Whether there is no font to draw text with (icons are drawn all the same).
    bool empty() const;
    const AtlasImage& image() const { return image_; }
    // The glyph of a character, baked now if it is new; '?' for one the fonts lack or that no
    // longer fits; nullptr only without fonts.
    const Glyph* glyph(FontFace face, char32_t c);

    // The icon, baked now if it is new; nullptr when the atlas is full. Its box spans -1..1 of the
    // icon's square and kPadding pixels around it (kIconPixels across the square).
    const Glyph* icon(UiIcon icon);

    // Lays `text` (UTF-8) out at `fontSize` units per em, wrapping words wider than `maxWidth`
    // (0: no wrapping); each line centred in the block.
    TextLayout layout(std::string_view text, FontFace face, float fontSize, float maxWidth);

    // The bake's pixel size and how far the distance runs: a texel of value 128 lies on the
    // outline, each step of kDistanceScale out of 255 is one pixel of the bake.
    static constexpr float kBakePixels = 36.0f;
    static constexpr int kPadding = 5;
    static constexpr float kDistanceScale = 128.0f / kPadding;
    static constexpr int kAtlasSide = 1024;  // pixels: room for some two thousand glyphs
    static constexpr int kIconPixels = 48;   // across an icon's square, padding aside

  private:
    struct Font;
    Font* fontFor(FontFace face);
    const Glyph* bake(Font& font, char32_t c);
    // A free box of width x height in the atlas with `pixels` copied in, or false when full.
    bool place(int width, int height, const unsigned char* pixels, Vec2& at);

    std::unique_ptr<Font> fonts_[2];
    std::unordered_map<UiIcon, Glyph> icons_;
    AtlasImage image_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

// A glyph's distance field as stb_truetype's stbtt_GetGlyphSDF makes it, byte for byte: the same
// box, the same arithmetic per edge and per crossing, but each pixel is measured only against the
// edges whose box, grown by the padding, reaches it. A pixel farther than that from every edge
// clamps to empty or full either way and only needs its inside or outside, counted against the
// edges its row crosses. Empty (no pixels, width 0) for a glyph without outline, as a space.
struct GlyphField {
    std::vector<unsigned char> pixels;  // width x height, row by row, y down
    int width = 0, height = 0, xoff = 0, yoff = 0;
};
GlyphField glyphDistanceField(const stbtt_fontinfo& font, float scale, int glyph, int padding,
                              unsigned char onEdge, float distanceScale);

// The characters of UTF-8 text; a broken byte sequence gives U+FFFD and moves on.
std::u32string decodeUtf8(std::string_view text);

}  // namespace prowl
