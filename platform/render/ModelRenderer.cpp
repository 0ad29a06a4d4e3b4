#include "platform/render/ModelRenderer.h"

namespace prowl {

void ModelRenderer::setModel(AssetRef<Model> newModel) {
    model = std::move(newModel);
    model.setLabel("ModelRenderer.model");
    pose = model ? model->restPose() : std::vector<JointPose>();
}

}  // namespace prowl
