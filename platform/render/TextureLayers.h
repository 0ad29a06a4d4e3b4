#pragma once
// Every texture the world uses gets a layer of one texture array, so parts with different
// materials still share one draw call per primitive. Layer 0 is plain white, for materials without
// a texture. A texture keeps its layer for the life of the layers; a material whose main texture
// changes simply points its parts at another layer, whose pixels are uploaded the first time.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/Texture.h"

namespace prowl {

// Pixels per side of every layer; textures of another size are resampled to it.
inline constexpr int kTextureLayerSize = 64;
// Layers of the array at most: the content's 24 textures and the white layer, with room for as
// many again and more; a texture beyond the last is drawn white, said once in the log.
inline constexpr int kTextureLayerCount = 64;
// The driver holds every layer of the array from its start (22 KB each with its mipmaps, in the
// driver's memory, which a software driver keeps in the game's process), so the renderer's array
// has the layers in use, rounded up to a step of this many, and grows when more come.
inline constexpr int kTextureLayerStep = 8;

class TextureLayers {
  public:
    // The layer of `texture` (0 for none). A texture seen for the first time gets the next layer
    // and is queued for upload; once every layer is taken, new textures get the white one.
    int layerOf(const std::shared_ptr<Texture>& texture);
    bool full() const { return count() >= kTextureLayerCount; }
    // The uploads queued since the last call; the caller fills those layers.
    std::vector<TextureUpload> takeUploads();
    // Layers in use, the white one included.
    int count() const { return static_cast<int>(layers_.size()) + 1; }

  private:
    // Held so no texture that has a layer is freed and its address reused by another.
    std::unordered_map<const Texture*, int> layers_;
    std::vector<std::shared_ptr<const Texture>> held_;
    std::vector<TextureUpload> pending_;
};

// RGBA8 square pixels resampled to `to` per side (nearest texel: generated patterns stay crisp).
std::vector<std::uint8_t> resampleSquare(const std::vector<std::uint8_t>& rgba, int from, int to);

// RGBA8 square pixels of `size` per side (a power of two, at least 2) halved: each texel the
// rounded mean of the 2 x 2 it covers, as a mipmap's next level. Built on the CPU layer by layer,
// because generating the mipmaps of the whole array in the driver redoes all 256 layers and, in a
// software driver, stalls every thread once per level of every layer.
std::vector<std::uint8_t> halveSquare(const std::vector<std::uint8_t>& rgba, int size);

}  // namespace prowl
