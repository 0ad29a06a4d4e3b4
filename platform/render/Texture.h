#pragma once
// A texture generated from parameters (no image files): a base colour with noise, stripes or
// spots of an accent colour. Content names it "texture:lion/skin2" (content/textures/<id>.json
// holds its recipe); its pixels are made on first use. The same recipe gives the same pixels on
// every machine, and every pattern tiles, so a texture wraps around a part without a seam.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"

namespace prowl {

struct TextureRecipe {
    enum class Pattern {
        Solid,    // the base colour alone
        Noise,    // soft blotches: base blended towards the accent by up to `amount`
        Stripes,  // wavy bands of accent across v (around a part lying along its v axis)
        Spots,    // round patches of accent, one per cell, at random places in their cells
    };
    Pattern pattern = Pattern::Solid;
    Vec3 base{1.0f};      // 0..1 RGB of the ground colour
    Vec3 accent{0.0f};    // 0..1 RGB of the pattern's colour
    float scale = 4.0f;   // features across the texture: noise cells, stripes or spot cells per side
    float amount = 0.5f;  // 0..1: the noise's strength, or the share of the area stripes or spots cover
    float grain = 0.0f;   // 0..1: fine brightness variation over everything, the look of fur or grass
    std::uint32_t seed = 1;
    int size = 64;  // pixels per side, a power of two from 4 to 512
};

class Texture : public Asset {
  public:
    static constexpr std::string_view kAssetKind = "texture";
    TextureRecipe recipe;

    // RGBA8 pixels, size x size, rows from v = 0; made from the recipe on the first call.
    const std::vector<std::uint8_t>& pixels() const;

  private:
    mutable std::vector<std::uint8_t> pixels_;
};

// The pixels of `recipe`, RGBA8, recipe.size per side. Deterministic and seamless.
std::vector<std::uint8_t> generatePixels(const TextureRecipe& recipe);

}  // namespace prowl
