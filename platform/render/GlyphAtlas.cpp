#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace prowl {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMissingGlyph = U'?';

// Printable ASCII, Latin-1, and the dashes, quotes, bullet, ellipsis and euro of everyday text.
std::vector<char32_t> bakedCharacters() {
    std::vector<char32_t> all;
    for (char32_t c = 0x20; c < 0x7F; ++c) all.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) all.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC}) all.push_back(c);
    return all;
}

std::vector<unsigned char> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Bitmap {
    char32_t character;
    int face;
    int width, height, xoff, yoff;
    float advance;
    std::vector<std::uint8_t> pixels;
};

// Rows of boxes left to right; a box that does not fit starts the next row.
class ShelfPacker {
public:
    Vec2 place(int width, int height) {
        if (x_ + width > kAtlasWidth) {
            x_ = 0;
            y_ += rowHeight_;
            rowHeight_ = 0;
        }
        const Vec2 at{static_cast<float>(x_), static_cast<float>(y_)};
        x_ += width + 1;
        rowHeight_ = std::max(rowHeight_, height + 1);
        return at;
    }
    int height() const { return y_ + rowHeight_; }

private:
    int x_ = 0, y_ = 0, rowHeight_ = 0;
};

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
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
    std::vector<Bitmap> bitmaps;
    const std::filesystem::path paths[2] = {files.regular, files.bold};
    for (int face = 0; face < 2; ++face) {
        const std::vector<unsigned char> data = readFile(paths[face]);
        stbtt_fontinfo font;
        if (data.empty() || !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
            log.write("font " + paths[face].string() + " cannot be read; install fonts-dejavu-core for the UI's text");
            continue;
        }
        const float scale = stbtt_ScaleForMappingEmToPixels(&font, kBakePixels);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
        faces_[face].ascent = static_cast<float>(ascent) * scale;
        faces_[face].lineHeight = static_cast<float>(ascent - descent + gap) * scale;
        for (char32_t c : bakedCharacters()) {
            if (!stbtt_FindGlyphIndex(&font, static_cast<int>(c))) continue;
            Bitmap b{c, face, 0, 0, 0, 0, 0.0f, {}};
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, static_cast<int>(c), &advance, &bearing);
            b.advance = static_cast<float>(advance) * scale;
            unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, static_cast<int>(c), kPadding, 128, kDistanceScale,
                                                       &b.width, &b.height, &b.xoff, &b.yoff);
            if (sdf) b.pixels.assign(sdf, sdf + static_cast<std::size_t>(b.width) * b.height);
            stbtt_FreeSDF(sdf, nullptr);
            bitmaps.push_back(std::move(b));
        }
    }

    ShelfPacker packer;
    std::vector<Vec2> places;
    for (const Bitmap& b : bitmaps) places.push_back(packer.place(b.width, b.height));
    image_.width = kAtlasWidth;
    image_.height = std::max(4, (packer.height() + 3) / 4 * 4);
    image_.pixels.assign(static_cast<std::size_t>(image_.width) * image_.height, 0);
    image_.revision = 1;
    const Vec2 atlasSize{static_cast<float>(image_.width), static_cast<float>(image_.height)};
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        const auto x0 = static_cast<std::size_t>(places[i].x), y0 = static_cast<std::size_t>(places[i].y);
        for (int row = 0; row < b.height && !b.pixels.empty(); ++row)
            std::copy_n(b.pixels.begin() + static_cast<std::ptrdiff_t>(row) * b.width, b.width,
                        image_.pixels.begin() + static_cast<std::ptrdiff_t>((y0 + row) * image_.width + x0));
        const Vec2 size{static_cast<float>(b.width), static_cast<float>(b.height)};
        faces_[b.face].glyphs[b.character] = {places[i] / atlasSize, (places[i] + size) / atlasSize,
                                              {static_cast<float>(b.xoff), static_cast<float>(b.yoff)}, size, b.advance};
    }
}

const GlyphAtlas::Face& GlyphAtlas::faceOf(FontFace face) const {
    const Face& wanted = faces_[face == FontFace::Bold ? 1 : 0];
    return wanted.glyphs.empty() ? faces_[face == FontFace::Bold ? 0 : 1] : wanted;
}

const Glyph* GlyphAtlas::glyph(FontFace face, char32_t c) const {
    const auto& glyphs = faceOf(face).glyphs;
    if (auto it = glyphs.find(c); it != glyphs.end()) return &it->second;
    if (auto it = glyphs.find(kMissingGlyph); it != glyphs.end()) return &it->second;
    return nullptr;
}

TextLayout GlyphAtlas::layout(std::string_view text, FontFace face, float fontSize, float maxWidth) const {
    TextLayout out;
    if (empty() || !(fontSize > 0.0f)) return out;
    const Face& f = faceOf(face);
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
        while (wordEnd < chars.size() && chars[wordEnd] != U' ' && chars[wordEnd] != U'\n') wordWidth += advanceOf(chars[wordEnd++]);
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

    const float lineHeight = f.lineHeight * k;
    for (const Line& line : lines) out.size.x = std::max(out.size.x, line.width);
    out.size.y = lineHeight * static_cast<float>(lines.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        Vec2 pen{(out.size.x - lines[n].width) * 0.5f, f.ascent * k + lineHeight * static_cast<float>(n)};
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
