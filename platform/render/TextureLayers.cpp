#include "platform/render/TextureLayers.h"

#include <utility>

namespace prowl {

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

std::vector<TextureUpload> TextureLayers::takeUploads() {
    return std::exchange(pending_, {});
}

std::vector<std::uint8_t> resampleSquare(const std::vector<std::uint8_t>& rgba, int from, int to) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(to) * to * 4, 255);
    if (from <= 0 || rgba.size() < static_cast<std::size_t>(from) * from * 4) return out;
    for (int y = 0; y < to; ++y) {
        const int sy = y * from / to;
        for (int x = 0; x < to; ++x) {
            const int sx = x * from / to;
            const std::size_t src = (static_cast<std::size_t>(sy) * from + sx) * 4;
            const std::size_t dst = (static_cast<std::size_t>(y) * to + x) * 4;
            for (int c = 0; c < 4; ++c) out[dst + c] = rgba[src + c];
        }
    }
    return out;
}

std::vector<std::uint8_t> halveSquare(const std::vector<std::uint8_t>& rgba, int size) {
    const int half = size / 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(half) * half * 4);
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(rgba[(static_cast<std::size_t>(y) * size + x) * 4 + c]);
    };
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                out[(static_cast<std::size_t>(y) * half + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

}  // namespace prowl
