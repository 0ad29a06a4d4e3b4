#pragma once
// A material: a colour and a main texture. Materials are shared: changing one's main texture
// changes every model that uses it (the lion's skin, the showroom's body and mane).

#include <cstdint>
#include <string_view>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace prowl {

class Material : public Asset {
public:
    static constexpr std::string_view kAssetKind = "material";
    Vec3 color{1.0f};
    bool flatShaded = true;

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
