#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace prowl {
namespace {

// Salts that keep the noise of each layer of a texture apart from the others.
constexpr std::uint32_t kPatternSalt = 0x68e31da4u;
constexpr std::uint32_t kWarpSalt = 0xb5297a4du;
constexpr std::uint32_t kEdgeSalt = 0x1b56c4e9u;
constexpr std::uint32_t kGrainSalt = 0x7f4a7c15u;
constexpr int kOctaves = 3;

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
    std::uint32_t h = salt ^ (x * 0x85ebca6bu) ^ (y * 0xc2b2ae35u);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

int wrap(int i, int period) {
    return ((i % period) + period) % period;
}

// A random value in [0, 1) for lattice point (x, y) of a lattice `period` points per side.
float latticeValue(int x, int y, int period, std::uint32_t salt) {
    const auto h =
        hash(static_cast<std::uint32_t>(wrap(x, period)), static_cast<std::uint32_t>(wrap(y, period)), salt);
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// One lattice of value noise over the unit square, `period` cells per side, wrapping at the
// edges, as a texture of `pixelsPerSide` reads it: at its pixels' centres. The values of its points
// are worked out once for all the pixels that read them (each reads four points), and so is where
// each column of pixels falls on it (the same for each row): its cell's two sides and the smoothed
// blend between them. A lattice with more points than the texture has pixels works each value out
// when it is read instead. Either way the values are latticeValue's.
class Lattice {
  public:
    Lattice(int period, std::uint32_t salt, int pixelsPerSide) : period_(period), salt_(salt) {
        const float pixel = 1.0f / static_cast<float>(pixelsPerSide);
        steps_.resize(static_cast<std::size_t>(pixelsPerSide));
        for (int k = 0; k < pixelsPerSide; ++k) {
            const float at = (static_cast<float>(k) + 0.5f) * pixel * static_cast<float>(period_);
            const int cell = static_cast<int>(std::floor(at));
            steps_[static_cast<std::size_t>(k)] = {wrap(cell, period_), wrap(cell + 1, period_),
                                                   smooth(at - static_cast<float>(cell))};
        }
        if (period_ > pixelsPerSide) return;
        const auto side = static_cast<std::size_t>(period_);
        values_.resize(side * side);
        for (int y = 0; y < period_; ++y)
            for (int x = 0; x < period_; ++x)
                values_[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)] =
                    latticeValue(x, y, period_, salt_);
    }

    // The value of lattice point (x, y), any whole numbers (they wrap).
    float operator()(int x, int y) const { return value(wrap(x, period_), wrap(y, period_)); }

    // The noise in [0, 1) at the centre of pixel (column, row): the values of its cell's corners,
    // blended smoothly across x, then across y.
    float noiseAt(int column, int row) const {
        const Step& sx = steps_[static_cast<std::size_t>(column)];
        const Step& sy = steps_[static_cast<std::size_t>(row)];
        const float top = std::lerp(value(sx.low, sy.low), value(sx.high, sy.low), sx.blend);
        const float bottom = std::lerp(value(sx.low, sy.high), value(sx.high, sy.high), sx.blend);
        return std::lerp(top, bottom, sy.blend);
    }

  private:
    struct Step {
        int low, high;  // the lattice points on either side, wrapped
        float blend;    // 0 at low, 1 at high, smoothed
    };

    // x and y wrapped already.
    float value(int x, int y) const {
        if (values_.empty()) return latticeValue(x, y, period_, salt_);
        return values_[static_cast<std::size_t>(y) * static_cast<std::size_t>(period_) +
                       static_cast<std::size_t>(x)];
    }

    int period_;
    std::uint32_t salt_;
    std::vector<float> values_;
    std::vector<Step> steps_;
};

// Octaves of value noise, each twice as fine and half as strong as the one before; in [0, 1).
class FractalNoise {
  public:
    FractalNoise(int period, std::uint32_t salt, int pixelsPerSide)
        : octaves_{Lattice(period, salt, pixelsPerSide), Lattice(period << 1, salt + 1u, pixelsPerSide),
                   Lattice(period << 2, salt + 2u, pixelsPerSide)} {}

    float noiseAt(int column, int row) const {
        float sum = 0.0f, weight = 0.5f, total = 0.0f;
        for (const Lattice& octave : octaves_) {
            sum += weight * octave.noiseAt(column, row);
            total += weight;
            weight *= 0.5f;
        }
        return sum / total;
    }

  private:
    static_assert(kOctaves == 3);
    Lattice octaves_[kOctaves];
};

// 1 well inside a shape, 0 well outside, a soft step `edge` wide across its border, where
// `outside` is the signed distance from the border (negative inside).
float coverage(float outside, float edge) {
    return std::clamp(0.5f - outside / edge, 0.0f, 1.0f);
}

int cellsPerSide(float scale) {
    return std::max(1, static_cast<int>(std::lround(scale)));
}

// A recipe's pattern with its lattices, made once for all of its pixels.
class PatternMask {
  public:
    PatternMask(const TextureRecipe& r, int size)
        : r_(r),
          cells_(cellsPerSide(r.scale)),
          pattern_(cells_, r.seed ^ kPatternSalt, size),
          warp_(2, r.seed ^ kWarpSalt, size),
          edge_(r.pattern == TextureRecipe::Pattern::Spots ? cells_ * 4 : 3, r.seed ^ kEdgeSalt, size),
          spotX_(cells_, r.seed, size),
          spotY_(cells_, r.seed ^ kWarpSalt, size),
          spotSize_(cells_, r.seed ^ kPatternSalt, size) {}

    // The share of the accent at pixel (column, row), whose centre is at (u, v).
    float operator()(int column, int row, float u, float v, float pixel) const {
        switch (r_.pattern) {
            case TextureRecipe::Pattern::Solid:
                return 0.0f;
            case TextureRecipe::Pattern::Noise:
                return noise(column, row);
            case TextureRecipe::Pattern::Stripes:
                return stripes(column, row, v, pixel);
            case TextureRecipe::Pattern::Spots:
                return spots(column, row, u, v, pixel);
        }
        return 0.0f;
    }

  private:
    float noise(int column, int row) const {
        const float n = pattern_.noiseAt(column, row);
        // Stretch the noise's narrow middle over the whole range, so blotches show.
        return r_.amount * std::clamp((n - 0.5f) * 2.5f + 0.5f, 0.0f, 1.0f);
    }

    // Bands across v, waved and thickened here and there by noise so they read as drawn by hand.
    float stripes(int column, int row, float v, float pixel) const {
        const int bands = cells_;
        const float warp = (warp_.noiseAt(column, row) - 0.5f) * 1.2f;
        const float t = v * static_cast<float>(bands) + warp;
        const float across = std::abs(t - std::floor(t) - 0.5f);  // 0 on a band's middle line
        const float halfWidth = 0.5f * r_.amount * (0.4f + 1.2f * edge_.noiseAt(column, row));
        return coverage(across - halfWidth, pixel * static_cast<float>(bands));
    }

    // One patch per cell at a random place in it, of a random size around the one that covers
    // `amount` of the area, with a wobbly edge.
    float spots(int column, int row, float u, float v, float pixel) const {
        const int cells = cells_;
        const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
        const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
        const float radius = std::sqrt(r_.amount / std::numbers::pi_v<float>);
        float nearest = 1e9f;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int ix = cx + dx, iy = cy + dy;
                const float px = static_cast<float>(ix) + 0.15f + 0.7f * spotX_(ix, iy);
                const float py = static_cast<float>(iy) + 0.15f + 0.7f * spotY_(ix, iy);
                const float size = radius * (0.7f + 0.6f * spotSize_(ix, iy));
                nearest = std::min(nearest, std::hypot(x - px, y - py) - size);
            }
        const float wobble = (edge_.noiseAt(column, row) - 0.5f) * 0.25f;
        return coverage(nearest + wobble, pixel * static_cast<float>(cells));
    }

    const TextureRecipe& r_;
    int cells_;
    FractalNoise pattern_, warp_;
    Lattice edge_, spotX_, spotY_, spotSize_;
};

std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::vector<std::uint8_t> generatePixels(const TextureRecipe& r) {
    const int size = std::max(1, r.size);
    const float pixel = 1.0f / static_cast<float>(size);
    const int grainCells = std::max(1, size / 2);
    const PatternMask mask(r, size);
    const Lattice grain(grainCells, r.seed ^ kGrainSalt, size);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    std::uint8_t* p = out.data();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * pixel,
                        v = (static_cast<float>(y) + 0.5f) * pixel;
            Vec3 c = glm::mix(r.base, r.accent, mask(x, y, u, v, pixel));
            if (r.grain > 0.0f) c *= 1.0f + r.grain * (grain.noiseAt(x, y) - 0.5f);
            *p++ = toByte(c.r);
            *p++ = toByte(c.g);
            *p++ = toByte(c.b);
            *p++ = 255;
        }
    return out;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (pixels_.empty()) pixels_ = generatePixels(recipe);
    return pixels_;
}

}  // namespace prowl
