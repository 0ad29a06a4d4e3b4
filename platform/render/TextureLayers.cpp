/*
 * Gives each texture a layer number and queues it for upload the first time it is asked for, until
 * the layers are full. layerOf fills the queue and takeUploads empties it; the two free functions
 * resize square RGBA8 pictures.
 */
#include "platform/render/TextureLayers.h"

#include <algorithm>
#include <utility>

namespace prowl {

// Layer 0 also answers for a null texture and for a new one when full. The latter is not recorded,
// so a later call tries again. Textures are told apart by address, not by recipe.
int TextureLayers::layerOf(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    if (auto it = layers_.find(texture.get()); it != layers_.end()) return it->second;
    if (full()) return 0;
    const int layer = count();
    layers_.emplace(texture.get(), layer);
    held_.push_back(texture);
    pending_.push_back({layer, texture});
    return layer;
}

// Hands out each queued upload once, so the caller must keep or use what it gets.
std::vector<TextureUpload> TextureLayers::takeUploads() {
    return std::exchange(pending_, {});
}

namespace {

// A side given in pixels as a count of them: a negative side has none.
std::size_t pixelsAcross(int side) {
    return static_cast<std::size_t>(std::max(side, 0));
}

}  // namespace

// Picks the nearest source pixel by integer division: from 2 to 4, columns 0 to 3 read 0, 0, 1, 1.
// Too little input gives an opaque white square.
std::vector<std::uint8_t> resampleSquare(const std::vector<std::uint8_t>& rgba, int from, int to) {
    const std::size_t source = pixelsAcross(from), target = pixelsAcross(to);
    std::vector<std::uint8_t> out(target * target * 4, 255);
    if (source == 0 || rgba.size() < source * source * 4) return out;
    for (std::size_t y = 0; y < target; ++y) {
        const std::size_t sy = y * source / target;
        for (std::size_t x = 0; x < target; ++x) {
            const std::size_t sx = x * source / target;
            const std::size_t src = (sy * source + sx) * 4;
            const std::size_t dst = (y * target + x) * 4;
            for (std::size_t c = 0; c < 4; ++c) out[dst + c] = rgba[src + c];
        }
    }
    return out;
}

// Averages 2x2 blocks, alpha included; rgba must hold size x size pixels. An odd side loses its
// last row and column: 5 gives 2.
std::vector<std::uint8_t> halveSquare(const std::vector<std::uint8_t>& rgba, int size) {
    const std::size_t side = pixelsAcross(size), half = side / 2;
    std::vector<std::uint8_t> out(half * half * 4);
    const auto at = [&](std::size_t x, std::size_t y, std::size_t c) {
        return static_cast<unsigned>(rgba[(y * side + x) * 4 + c]);
    };
    for (std::size_t y = 0; y < half; ++y)
        for (std::size_t x = 0; x < half; ++x)
            for (std::size_t c = 0; c < 4; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1.
                out[(y * half + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

}  // namespace prowl
