#pragma once
// A material: a colour and a main texture. Materials are shared: changing one's main texture
// changes every model that uses it (the lion's skin, the showroom's body and mane).
// Content "material:lion/skin" is content/materials/lion/skin.json:
//   {"color": [1, 1, 1], "texture": "texture:lion/skin_tawny", "flatShaded": true}
// (every key may be left out: white, no texture, flat-shaded).

#include <cstdint>
#include <string_view>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace prowl {

class Material : public Asset {
  public:
    static constexpr std::string_view kAssetKind = "material";
    Vec3 color{1.0f};        // 0..1 RGB, multiplies the texture (or stands alone without one)
    bool flatShaded = true;  // one normal per triangle (the low-poly look), else smooth normals

    const AssetRef<Texture>& mainTexture() const { return mainTexture_; }
    // Throws MissingReference when `texture` is empty: setting "no texture" is a content fault.
    void setMainTexture(const AssetRef<Texture>& texture) {
        texture.require();
        mainTexture_ = texture;
    }
    void setInitialTexture(AssetRef<Texture> texture) { mainTexture_ = std::move(texture); }

  private:
    AssetRef<Texture> mainTexture_;
};

}  // namespace prowl
