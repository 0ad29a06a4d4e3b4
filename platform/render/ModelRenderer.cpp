/*
 * Resets the joint poses when the model changes, dropping any owed pose, and has the maker fill
 * them when looked at.
 */
#include "platform/render/ModelRenderer.h"

namespace prowl {

void ModelRenderer::setModel(AssetRef<Model> newModel) {
    model = std::move(newModel);
    pose_ = model ? model->restPose() : std::vector<JointPose>();
    owed_ = false;
    restsKept_ = false;
}

void ModelRenderer::settlePose() const {
    owedBy_->makePose(owedAt_, restsKept_, pose_);
    owed_ = false;
    restsKept_ = true;
}

}  // namespace prowl
