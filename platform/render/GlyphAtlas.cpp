#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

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

// The lead byte's high bits give the length and its low bits start the value; each continuation
// byte adds six more. C3 A9 is 0x03, then (0x03 << 6) | 0x29 = 0xE9.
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
        // Checking the length against the end first keeps text[i + k] in range when a sequence is
        // cut off.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : kReplacement);
        // A broken sequence skips one byte only, so a good character right after it is still
        // found; a lone E2 82 at the end gives two replacements.
        i += valid ? length : 1;
    }
    return out;
}

namespace {

// The outline's pieces that carry distance, as stb_truetype walks them: a line or a curve from
// the vertex before it; lines of no length carry none.
struct FieldEdge {
    int vertex;                    // the piece ends at this vertex, from the one before
    float minX, minY, maxX, maxY;  // its box in bake pixels, y down, control point included
};

// How far past an edge's box a pixel can still take a value between empty and full: the padding
// and a pixel for the rounding of the box and the distances.
constexpr int kFieldReachMargin = 1;
constexpr int kFieldBlock = 4;  // pixels across a square of the edge bins

// The outline's winding about (x, y), in font units, counted along a ray from the left as
// stb_truetype's crossing count does, piece for piece and float for float; y comes already nudged
// off the vertices, once for its row. Each line or curve follows its start vertex.
int rowWinding(float x, float y, const std::vector<stbtt_vertex>& verts) {
    float orig[2] = {x, y}, ray[2] = {1, 0};
    int winding = 0;
    for (std::size_t i = 1; i < verts.size(); i += 2) {
        const stbtt_vertex& prev = verts[i - 1];
        const stbtt_vertex& v = verts[i];
        if (v.type == STBTT_vline) {
            const int x0 = prev.x, y0 = prev.y, x1 = v.x, y1 = v.y;
            if (y > static_cast<float>(std::min(y0, y1)) && y < static_cast<float>(std::max(y0, y1)) &&
                x > static_cast<float>(std::min(x0, x1))) {
                const float xInter =
                    (y - static_cast<float>(y0)) / static_cast<float>(y1 - y0) * static_cast<float>(x1 - x0) +
                    static_cast<float>(x0);
                if (xInter < x) winding += (y0 < y1) ? 1 : -1;
            }
            continue;
        }
        const int x0 = prev.x, y0 = prev.y, x1 = v.cx, y1 = v.cy, x2 = v.x, y2 = v.y;
        const int ax = std::min(x0, std::min(x1, x2)), ay = std::min(y0, std::min(y1, y2));
        const int by = std::max(y0, std::max(y1, y2));
        if (!(y > static_cast<float>(ay) && y < static_cast<float>(by) && x > static_cast<float>(ax)))
            continue;
        float q0[2] = {static_cast<float>(x0), static_cast<float>(y0)};
        float q1[2] = {static_cast<float>(x1), static_cast<float>(y1)};
        float q2[2] = {static_cast<float>(x2), static_cast<float>(y2)};
        if ((x0 == x1 && y0 == y1) || (x1 == x2 && y1 == y2)) {
            // A curve with its control point on an end is the line between its ends.
            const int lx1 = v.x, ly1 = v.y;
            if (y > static_cast<float>(std::min(y0, ly1)) && y < static_cast<float>(std::max(y0, ly1)) &&
                x > static_cast<float>(std::min(x0, lx1))) {
                const float xInter = (y - static_cast<float>(y0)) / static_cast<float>(ly1 - y0) *
                                         static_cast<float>(lx1 - x0) +
                                     static_cast<float>(x0);
                if (xInter < x) winding += (y0 < ly1) ? 1 : -1;
            }
            continue;
        }
        float hits[2][2];
        const int count = stbtt__ray_intersect_bezier(orig, ray, q0, q1, q2, hits);
        if (count >= 1 && hits[0][0] < 0) winding += (hits[0][1] < 0 ? -1 : 1);
        if (count >= 2 && hits[1][0] < 0) winding += (hits[1][1] < 0 ? -1 : 1);
    }
    return winding;
}

struct ShapeFree {
    const stbtt_fontinfo* font;
    void operator()(stbtt_vertex* v) const { STBTT_free(v, font->userdata); }
};

}  // namespace

GlyphField glyphDistanceField(const stbtt_fontinfo& font, float scale, int glyph, int padding,
                              unsigned char onEdge, float distanceScale) {
    GlyphField out;
    if (scale == 0.0f) return out;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&font, glyph, scale, scale, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
    if (ix0 == ix1 || iy0 == iy1) return out;
    ix0 -= padding;
    iy0 -= padding;
    ix1 += padding;
    iy1 += padding;
    const int w = ix1 - ix0, h = iy1 - iy0;
    out.width = w;
    out.height = h;
    out.xoff = ix0;
    out.yoff = iy0;
    out.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);

    // y down in the bake's pixels, as the atlas is.
    const float scaleX = scale, scaleY = -scale;
    stbtt_vertex* raw = nullptr;
    const int count = stbtt_GetGlyphShape(&font, glyph, &raw);
    const std::unique_ptr<stbtt_vertex, ShapeFree> owned(raw, ShapeFree{&font});
    const std::span<stbtt_vertex> verts(raw, raw ? static_cast<std::size_t>(std::max(count, 0)) : 0u);
    auto px = [&](int i, stbtt_vertex_type stbtt_vertex::*field, float s) {
        return static_cast<float>(verts[static_cast<std::size_t>(i)].*field) * s;
    };

    // Per piece, the reciprocal stb_truetype works with: a line's length, a curve's squared
    // second difference (0: the curve is a parabola's degenerate case, solved as a quadratic).
    std::vector<float> precompute(verts.size(), 0.0f);
    std::vector<FieldEdge> edges;
    for (int i = 1; i < static_cast<int>(verts.size()); ++i) {
        const unsigned char type = verts[static_cast<std::size_t>(i)].type;
        const float x0 = px(i, &stbtt_vertex::x, scaleX), y0 = px(i, &stbtt_vertex::y, scaleY);
        const float x1 = px(i - 1, &stbtt_vertex::x, scaleX), y1 = px(i - 1, &stbtt_vertex::y, scaleY);
        if (type == STBTT_vline) {
            const float dist = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
            precompute[static_cast<std::size_t>(i)] = (dist == 0.0f) ? 0.0f : 1.0f / dist;
            if (precompute[static_cast<std::size_t>(i)] != 0.0f)
                edges.push_back({i, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
        } else if (type == STBTT_vcurve) {
            const float x2 = x1, y2 = y1;
            const float cx = px(i, &stbtt_vertex::cx, scaleX), cy = px(i, &stbtt_vertex::cy, scaleY);
            const float bx = x0 - 2 * cx + x2, by = y0 - 2 * cy + y2;
            const float len2 = bx * bx + by * by;
            precompute[static_cast<std::size_t>(i)] = len2 != 0.0f ? 1.0f / (bx * bx + by * by) : 0.0f;
            edges.push_back({i, std::min(std::min(x0, cx), x2), std::min(std::min(y0, cy), y2),
                             std::max(std::max(x0, cx), x2), std::max(std::max(y0, cy), y2)});
        }
    }

    // Bins of kFieldBlock x kFieldBlock pixels, each with the edges whose grown box reaches it,
    // in the outline's order.
    const int binsX = (w + kFieldBlock - 1) / kFieldBlock, binsY = (h + kFieldBlock - 1) / kFieldBlock;
    const auto reach = static_cast<float>(padding + kFieldReachMargin);
    auto pixelsWithin = [&](float lo, float hi, int origin, int pixels, int& first, int& last) {
        // Pixels whose centre (origin + n + 0.5) lies within reach of lo..hi.
        first = std::max(0, static_cast<int>(std::ceil(lo - reach - static_cast<float>(origin) - 0.5f)));
        last = std::min(pixels - 1,
                        static_cast<int>(std::floor(hi + reach - static_cast<float>(origin) - 0.5f)));
        return first <= last;
    };
    std::vector<int> binStart(static_cast<std::size_t>(binsX * binsY) + 1, 0);
    std::vector<int> binEdges;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> fill;
        if (pass == 1) {
            for (std::size_t b = 1; b < binStart.size(); ++b) binStart[b] += binStart[b - 1];
            binEdges.resize(static_cast<std::size_t>(binStart.back()));
            fill.assign(binStart.begin(), binStart.end() - 1);
        }
        for (std::size_t e = 0; e < edges.size(); ++e) {
            int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
            if (!pixelsWithin(edges[e].minX, edges[e].maxX, ix0, w, c0, c1) ||
                !pixelsWithin(edges[e].minY, edges[e].maxY, iy0, h, r0, r1))
                continue;
            for (int by = r0 / kFieldBlock; by <= r1 / kFieldBlock; ++by)
                for (int bx = c0 / kFieldBlock; bx <= c1 / kFieldBlock; ++bx) {
                    const auto bin = static_cast<std::size_t>(by * binsX + bx);
                    if (pass == 0)
                        ++binStart[bin + 1];
                    else
                        binEdges[static_cast<std::size_t>(fill[bin]++)] = static_cast<int>(e);
                }
        }
    }

    std::vector<stbtt_vertex> rowVerts;
    for (int y = iy0; y < iy1; ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        const float yGlyph = sy / scaleY;
        // The pieces this row's crossing ray can meet, each after its start as a move, so the
        // count walks them exactly as it would the whole outline. The ray's height is nudged off
        // the vertices as the count nudges it.
        float yRay = yGlyph;
        const float yFrac = std::fmod(yRay, 1.0f);
        if (yFrac < 0.01f)
            yRay += 0.01f;
        else if (yFrac > 0.99f)
            yRay -= 0.01f;
        rowVerts.clear();
        for (std::size_t i = 1; i < verts.size(); ++i) {
            const stbtt_vertex& v = verts[i];
            const stbtt_vertex& prev = verts[i - 1];
            int lo = std::min<int>(prev.y, v.y), hi = std::max<int>(prev.y, v.y);
            if (v.type == STBTT_vcurve) {
                lo = std::min<int>(lo, v.cy);
                hi = std::max<int>(hi, v.cy);
            } else if (v.type != STBTT_vline) {
                continue;
            }
            if (!(yRay > static_cast<float>(lo) && yRay < static_cast<float>(hi))) continue;
            stbtt_vertex start = prev;
            start.type = STBTT_vmove;
            rowVerts.push_back(start);
            rowVerts.push_back(v);
        }
        const int row = y - iy0;
        for (int x = ix0; x < ix1; ++x) {
            const int column = x - ix0;
            // Nothing beyond the reach can lower the value below empty or raise it above full, so
            // the search starts there: a curve whose box lies farther is never solved for.
            float minDist = reach;
            const float sx = static_cast<float>(x) + 0.5f;
            const float xGlyph = sx / scaleX;
            const int winding = rowWinding(xGlyph, yRay, rowVerts);
            const auto bin = static_cast<std::size_t>((row / kFieldBlock) * binsX + column / kFieldBlock);
            for (int k = binStart[bin]; k < binStart[bin + 1]; ++k) {
                const int i = edges[static_cast<std::size_t>(binEdges[static_cast<std::size_t>(k)])].vertex;
                const float pre = precompute[static_cast<std::size_t>(i)];
                const float x0 = px(i, &stbtt_vertex::x, scaleX), y0 = px(i, &stbtt_vertex::y, scaleY);
                if (verts[static_cast<std::size_t>(i)].type == STBTT_vline) {
                    const float x1 = px(i - 1, &stbtt_vertex::x, scaleX),
                                y1 = px(i - 1, &stbtt_vertex::y, scaleY);
                    const float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
                    if (dist2 < minDist * minDist) minDist = std::sqrt(dist2);
                    const float dist = std::fabs((x1 - x0) * (y0 - sy) - (y1 - y0) * (x0 - sx)) * pre;
                    if (dist < minDist) {
                        // Whether the foot of the perpendicular lies on the segment.
                        const float dx = x1 - x0, dy = y1 - y0;
                        const float fx = x0 - sx, fy = y0 - sy;
                        const float t = -(fx * dx + fy * dy) / (dx * dx + dy * dy);
                        if (t >= 0.0f && t <= 1.0f) minDist = dist;
                    }
                    continue;
                }
                const float x2 = px(i - 1, &stbtt_vertex::x, scaleX),
                            y2 = px(i - 1, &stbtt_vertex::y, scaleY);
                const float x1 = px(i, &stbtt_vertex::cx, scaleX), y1 = px(i, &stbtt_vertex::cy, scaleY);
                const float boxX0 = std::min(std::min(x0, x1), x2), boxY0 = std::min(std::min(y0, y1), y2);
                const float boxX1 = std::max(std::max(x0, x1), x2), boxY1 = std::max(std::max(y0, y1), y2);
                // The curve's box, grown by the nearest so far, must reach the pixel.
                if (!(sx > boxX0 - minDist && sx < boxX1 + minDist && sy > boxY0 - minDist &&
                      sy < boxY1 + minDist))
                    continue;
                // The curve's points nearest the pixel: roots of the derivative of the squared
                // distance, a cubic in t (a quadratic, or a line, when the curve degenerates).
                int num = 0;
                const float ax = x1 - x0, ay = y1 - y0;
                const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
                const float mx = x0 - sx, my = y0 - sy;
                float res[3] = {0.0f, 0.0f, 0.0f};
                if (pre == 0.0f) {
                    const float a = 3 * (ax * bx + ay * by);
                    const float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
                    const float c = mx * ax + my * ay;
                    if (a == 0.0f) {
                        if (b != 0.0f) res[num++] = -c / b;
                    } else {
                        const float discriminant = b * b - 4 * a * c;
                        if (discriminant >= 0) {
                            const float root = std::sqrt(discriminant);
                            res[0] = (-b - root) / (2 * a);
                            res[1] = (-b + root) / (2 * a);
                            num = 2;
                        }
                    }
                } else {
                    const float b = 3 * (ax * bx + ay * by) * pre;
                    const float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * pre;
                    const float d = (mx * ax + my * ay) * pre;
                    num = stbtt__solve_cubic(b, c, d, res);
                }
                float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
                if (dist2 < minDist * minDist) minDist = std::sqrt(dist2);
                for (int r = 0; r < 3; ++r) {
                    const float t = res[r];
                    if (num <= r || !(t >= 0.0f && t <= 1.0f)) continue;
                    const float it = 1.0f - t;
                    const float cxp = it * it * x0 + 2 * t * it * x1 + t * t * x2;
                    const float cyp = it * it * y0 + 2 * t * it * y1 + t * t * y2;
                    dist2 = (cxp - sx) * (cxp - sx) + (cyp - sy) * (cyp - sy);
                    if (dist2 < minDist * minDist) minDist = std::sqrt(dist2);
                }
            }
            if (winding == 0) minDist = -minDist;  // outside the outline
            float value = static_cast<float>(onEdge) + distanceScale * minDist;
            if (value < 0)
                value = 0;
            else if (value > 255)
                value = 255;
            out.pixels[static_cast<std::size_t>(row * w + column)] = static_cast<unsigned char>(value);
        }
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

// Defaulted here, where Font is complete, because destroying the unique_ptrs needs its definition.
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
    const GlyphField field = glyphDistanceField(
        font.info, font.scale, stbtt_FindGlyphIndex(&font.info, codepoint), kPadding, 128, kDistanceScale);
    width = field.width;
    height = field.height;
    xoff = field.xoff;
    yoff = field.yoff;
    Vec2 at{0.0f};
    if (!place(width, height, field.pixels.empty() ? nullptr : field.pixels.data(), at)) return fallback();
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

// Works in two passes: the first cuts the characters into lines and measures them, the second
// places boxes once the widest line is known. Both scale bake pixels by `k`, so a font size of 18
// gives 18 / 36 = 0.5.
TextLayout GlyphAtlas::layout(std::string_view text, FontFace face, float fontSize, float maxWidth) {
    TextLayout out;
    const Font* f = fontFor(face);
    // Written as a negated comparison so that a NaN size is turned away as well.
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
        // The end of the text counts as a line break, which closes the last line; empty text thus
        // yields one line of zero width and full height, and a trailing newline adds an empty
        // line.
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
        // A word at the start of a line is never moved, so one wider than maxWidth stays whole and
        // overruns. With maxWidth 100, a line at 60 including a blank of 10 and a word of 50, 110
        // is too much: the line closes at 50 and the word starts the next.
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
        // Centres the line in the widest one (a line of 60 in a block of 100 starts at 20) and
        // sets the pen on its baseline, one ascent below the line's top.
        Vec2 pen{(out.size.x - lines[n].width) * 0.5f, f->ascent * k + lineHeight * static_cast<float>(n)};
        for (std::size_t i = lines[n].begin; i < lines[n].end; ++i) {
            const Glyph* g = glyph(face, chars[i]);
            if (!g) continue;
            // Spaces get no box but still move the pen.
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
