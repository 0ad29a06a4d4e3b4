#include "platform/render/GlyphAtlas.h"

#include <algorithm>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/engine/MappedFile.h"

namespace prowl {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMissingGlyph = U'?';
constexpr std::size_t kRowsAtATime = 64;  // rows the atlas's pixels grow by

}  // namespace

struct GlyphAtlas::Font {
    std::optional<MappedFile> file;  // stb_truetype reads from it for the font's life
    stbtt_fontinfo info{};
    float scale = 1.0f;       // font units to bake pixels
    float ascent = 0.0f;      // bake pixels above the baseline
    float lineHeight = 0.0f;  // bake pixels from one baseline to the next
    std::unordered_map<char32_t, Glyph> glyphs;
};

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : kReplacement);
        i += valid ? length : 1;
    }
    return out;
}

GlyphAtlas::GlyphAtlas(const FontFiles& files, DevLog& log) {
    const std::filesystem::path paths[2] = {files.regular, files.bold};
    for (int face = 0; face < 2; ++face) {
        auto font = std::make_unique<Font>();
        font->file = MappedFile::open(paths[face]);
        const unsigned char* data = font->file ? font->file->bytes().data() : nullptr;
        if (!font->file || font->file->bytes().empty() ||
            !stbtt_InitFont(&font->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
            log.write("font " + paths[face].string() +
                      " cannot be read; install fonts-dejavu-core for the UI's text");
            continue;
        }
        font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, kBakePixels);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
        font->ascent = static_cast<float>(ascent) * font->scale;
        font->lineHeight = static_cast<float>(ascent - descent + gap) * font->scale;
        fonts_[face] = std::move(font);
    }
    image_.width = image_.height = kAtlasSide;
    // Its rows are made as glyphs reach them: a start bakes a screen's few dozen glyphs, and
    // zeroing a million bytes up front costs the size-optimised browser build ten milliseconds
    // (its memset goes a byte at a time). Room for all of them now, so growing copies nothing.
    image_.pixels.reserve(static_cast<std::size_t>(kAtlasSide) * kAtlasSide);
    image_.revision = 1;
}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::empty() const {
    return !fonts_[0] && !fonts_[1];
}

GlyphAtlas::Font* GlyphAtlas::fontFor(FontFace face) {
    const int wanted = face == FontFace::Bold ? 1 : 0;
    return fonts_[wanted] ? fonts_[wanted].get() : fonts_[1 - wanted].get();
}

const Glyph* GlyphAtlas::glyph(FontFace face, char32_t c) {
    Font* font = fontFor(face);
    if (!font) return nullptr;
    if (auto it = font->glyphs.find(c); it != font->glyphs.end()) return &it->second;
    return bake(*font, c);
}

const Glyph* GlyphAtlas::bake(Font& font, char32_t c) {
    const int codepoint = static_cast<int>(c);
    auto fallback = [&]() -> const Glyph* {
        if (c == kMissingGlyph) return nullptr;
        const Glyph* missing =
            glyph(&font == fonts_[1].get() ? FontFace::Bold : FontFace::Regular, kMissingGlyph);
        return missing ? &(font.glyphs[c] = *missing) : nullptr;
    };
    if (!stbtt_FindGlyphIndex(&font.info, codepoint)) return fallback();

    int width = 0, height = 0, xoff = 0, yoff = 0, advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font.info, codepoint, &advance, &bearing);
    unsigned char* sdf = stbtt_GetCodepointSDF(&font.info, font.scale, codepoint, kPadding, 128,
                                               kDistanceScale, &width, &height, &xoff, &yoff);
    Vec2 at{0.0f};
    const bool placed = place(width, height, sdf, at);
    stbtt_FreeSDF(sdf, nullptr);
    if (!placed) return fallback();
    const Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    return &(font.glyphs[c] = {at / static_cast<float>(kAtlasSide),
                               (at + size) / static_cast<float>(kAtlasSide),
                               {static_cast<float>(xoff), static_cast<float>(yoff)},
                               size,
                               static_cast<float>(advance) * font.scale});
}

const Glyph* GlyphAtlas::icon(UiIcon which) {
    if (auto it = icons_.find(which); it != icons_.end()) return &it->second;
    constexpr int side = kIconPixels + 2 * kPadding;
    constexpr float unitsPerPixel = 2.0f / kIconPixels;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * side);
    // Pixel centres on the icon's square, y up; the distance in pixels, as the font's glyphs.
    auto distance = [which](float x, float y) {
        const Vec2 p{(x - static_cast<float>(kPadding) + 0.5f) * unitsPerPixel - 1.0f,
                     1.0f - (y - static_cast<float>(kPadding) + 0.5f) * unitsPerPixel};
        return iconDistance(which, p) / unitsPerPixel;
    };
    // Only pixels within kPadding of the outline take a value between empty and full. A distance
    // changes by at most the way moved, so a block whose middle lies far enough out (or in) is
    // empty (or full) throughout, and only blocks along the outline are worked out pixel by pixel.
    constexpr int block = 4;
    constexpr float reach = static_cast<float>(block) * 0.7072f + 1.0f;  // centre to corner, and a margin
    for (int by = 0; by < side; by += block) {
        for (int bx = 0; bx < side; bx += block) {
            const int endX = std::min(bx + block, side), endY = std::min(by + block, side);
            const float middle =
                distance(static_cast<float>(bx + endX - 1) * 0.5f, static_cast<float>(by + endY - 1) * 0.5f);
            const bool empty = middle - reach >= static_cast<float>(kPadding);
            const bool full = middle + reach <= -static_cast<float>(kPadding);
            for (int y = by; y < endY; ++y)
                for (int x = bx; x < endX; ++x) {
                    const float value =
                        empty  ? 0.0f
                        : full ? 255.0f
                               : 128.0f -
                                     distance(static_cast<float>(x), static_cast<float>(y)) * kDistanceScale;
                    pixels[static_cast<std::size_t>(y * side + x)] =
                        static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f));
                }
        }
    }
    Vec2 at{0.0f};
    if (!place(side, side, pixels.data(), at)) return nullptr;
    const Vec2 size{static_cast<float>(side)};
    return &(icons_[which] = {at / static_cast<float>(kAtlasSide),
                              (at + size) / static_cast<float>(kAtlasSide),
                              Vec2{-static_cast<float>(kPadding)}, size, static_cast<float>(kIconPixels)});
}

bool GlyphAtlas::place(int width, int height, const unsigned char* pixels, Vec2& at) {
    // Shelves of boxes, left to right; a box that does not fit starts the next shelf.
    if (shelfX_ + width > kAtlasSide) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > kAtlasSide || width > kAtlasSide) return false;
    const auto rowsNeeded = static_cast<std::size_t>(shelfY_ + height);
    if (image_.pixels.size() < rowsNeeded * kAtlasSide) {
        const std::size_t rows =
            std::min<std::size_t>((rowsNeeded + kRowsAtATime - 1) / kRowsAtATime * kRowsAtATime,
                                  static_cast<std::size_t>(kAtlasSide));
        image_.pixels.resize(rows * kAtlasSide, 0);
    }
    for (int row = 0; pixels && row < height; ++row)
        std::copy_n(
            pixels + static_cast<std::ptrdiff_t>(row) * width, width,
            image_.pixels.begin() + static_cast<std::ptrdiff_t>((shelfY_ + row) * kAtlasSide + shelfX_));
    at = {static_cast<float>(shelfX_), static_cast<float>(shelfY_)};
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height + 1);
    ++image_.revision;
    return true;
}

TextLayout GlyphAtlas::layout(std::string_view text, FontFace face, float fontSize, float maxWidth) {
    TextLayout out;
    const Font* f = fontFor(face);
    if (!f || !(fontSize > 0.0f)) return out;
    const float k = fontSize / kBakePixels;
    const std::u32string chars = decodeUtf8(text);
    auto advanceOf = [&](char32_t c) {
        const Glyph* g = glyph(face, c);
        return g ? g->advance * k : 0.0f;
    };

    // Lines as ranges of characters; a word that would run past maxWidth starts a new line.
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    std::size_t lineBegin = 0;
    float lineWidth = 0.0f;
    for (std::size_t i = 0; i <= chars.size();) {
        if (i == chars.size() || chars[i] == U'\n') {
            lines.push_back({lineBegin, i, lineWidth});
            lineBegin = ++i;
            lineWidth = 0.0f;
            continue;
        }
        if (chars[i] == U' ') {
            lineWidth += advanceOf(U' ');
            ++i;
            continue;
        }
        std::size_t wordEnd = i;
        float wordWidth = 0.0f;
        while (wordEnd < chars.size() && chars[wordEnd] != U' ' && chars[wordEnd] != U'\n')
            wordWidth += advanceOf(chars[wordEnd++]);
        if (maxWidth > 0.0f && lineWidth > 0.0f && lineWidth + wordWidth > maxWidth) {
            // The blank before the word stays on the line it ends, and takes no room there.
            const float trailing = chars[i - 1] == U' ' ? advanceOf(U' ') : 0.0f;
            lines.push_back({lineBegin, i, lineWidth - trailing});
            lineBegin = i;
            lineWidth = 0.0f;
        }
        lineWidth += wordWidth;
        i = wordEnd;
    }

    const float lineHeight = f->lineHeight * k;
    for (const Line& line : lines) out.size.x = std::max(out.size.x, line.width);
    out.size.y = lineHeight * static_cast<float>(lines.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        Vec2 pen{(out.size.x - lines[n].width) * 0.5f, f->ascent * k + lineHeight * static_cast<float>(n)};
        for (std::size_t i = lines[n].begin; i < lines[n].end; ++i) {
            const Glyph* g = glyph(face, chars[i]);
            if (!g) continue;
            if (chars[i] != U' ') {
                const Vec2 min = pen + g->offset * k;
                out.glyphs.push_back({min, min + g->size * k, g->uvMin, g->uvMax});
            }
            pen.x += g->advance * k;
        }
    }
    return out;
}

}  // namespace prowl
