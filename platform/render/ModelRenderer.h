#pragma once
// Draws a model on its object with one material per slot, in the pose its animation left it.
// Content: {"class": "ModelRenderer", "model": "model:prey/goat",
//           "materials": ["material:prey/goat_coat", "material:common/horn", "material:common/dark"],
//           "castShadow": true}

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace prowl {

class ModelRenderer : public Component {
  public:
    static constexpr std::string_view kClassName = "ModelRenderer";
    // The model drawn; set it through setModel so the pose fits it.
    AssetRef<Model> model;
    // Entry i is drawn on the parts of the model's material slot i.
    AssetList<Material> materials;
    // Whether the model leaves a shadow on the ground.
    bool castShadow = true;

    // The joints' local poses, one per model joint; the rest pose until an animation moves them.
    std::vector<JointPose> pose;

    // Sets the model and puts its joints in their rest pose.
    void setModel(AssetRef<Model> newModel);
};

}  // namespace prowl
