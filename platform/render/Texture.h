#pragma once
// A texture generated from parameters (no image files): a base colour with noise, stripes or
// spots of an accent colour. Content names it "texture:lion/skin2"; its pixels are made on first use.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"

namespace prowl {

struct TextureRecipe {
    enum class Pattern { Solid, Noise, Stripes, Spots };
    Pattern pattern = Pattern::Solid;
    Vec3 base{1.0f};
    Vec3 accent{0.0f};
    float scale = 4.0f;    // pattern features across the texture
    float amount = 0.5f;   // how strongly the accent shows, 0..1
    std::uint32_t seed = 1;
    int size = 64;         // pixels per side
};

class Texture : public Asset {
public:
    static constexpr std::string_view kAssetKind = "texture";
    TextureRecipe recipe;

    // RGBA8 pixels, size x size, made from the recipe on first call.
    const std::vector<std::uint8_t>& pixels() const;

private:
    mutable std::vector<std::uint8_t> pixels_;
};

}  // namespace prowl
