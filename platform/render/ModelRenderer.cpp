/*
 * Swaps a renderer's model and pose together, so their joints match.
 */
#include "platform/render/ModelRenderer.h"

namespace prowl {

void ModelRenderer::setModel(AssetRef<Model> newModel) {
    model = std::move(newModel);
    pose = model ? model->restPose() : std::vector<JointPose>();
}

}  // namespace prowl
