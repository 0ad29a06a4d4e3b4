#pragma once
// Draws a model on its object with one material per slot, in the pose its animation left it.

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace prowl {

struct JointPose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
};

class ModelRenderer : public Component {
public:
    static constexpr std::string_view kClassName = "ModelRenderer";
    AssetRef<Model> model;
    AssetList<Material> materials;
    bool castShadow = true;

    // The joints' local poses, one per model joint; the rest pose until an animation moves them.
    std::vector<JointPose> pose;
};

}  // namespace prowl
