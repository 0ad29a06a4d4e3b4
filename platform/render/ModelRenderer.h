#pragma once
// Draws a model on its object with one material per slot, in the pose its animation left it.
// Content: {"class": "ModelRenderer", "model": "model:prey/goat",
//           "materials": ["material:prey/goat_coat", "material:common/horn", "material:common/dark"],
//           "castShadow": true}

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace prowl {

// What the pose step leaves a renderer: how to work out its pose at a time into a clip. The pose
// is worked out when it is next looked at, mostly when the model is drawn, so a model out of
// sight, or a headless game, spends nothing on it, and a frame drawn after several steps poses
// each model once.
class PoseMaker {
  public:
    // Writes the pose at `elapsed` seconds into the clip over `pose`. With `restsKept` the joints
    // it leaves at rest are taken to be there already: this maker wrote `pose` last.
    virtual void makePose(float elapsed, bool restsKept, std::vector<JointPose>& pose) const = 0;

  protected:
    ~PoseMaker() = default;
};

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
    // What the last pose step left is worked out here, on the first look after it.
    const std::vector<JointPose>& pose() const {
        if (owed_) settlePose();
        return pose_;
    }
    // The pose to set by hand (tools, tests): a pose the last step left and nobody looked at is
    // dropped.
    std::vector<JointPose>& editPose() {
        owed_ = false;
        restsKept_ = false;
        return pose_;
    }
    // Sets the model and puts its joints in their rest pose.
    void setModel(AssetRef<Model> newModel);

    // The pose step: the pose is `maker`'s at `elapsed` seconds, worked out when looked at. The
    // renderer holds `maker` until another takes its place.
    void owePose(const std::shared_ptr<const PoseMaker>& maker, float elapsed) {
        if (maker != owedBy_) {
            owedBy_ = maker;
            restsKept_ = false;
        }
        owedAt_ = elapsed;
        owed_ = true;
    }

  private:
    void settlePose() const;

    mutable std::vector<JointPose> pose_;
    std::shared_ptr<const PoseMaker> owedBy_;  // the maker of the last pose step that posed it
    float owedAt_ = 0.0f;
    mutable bool owed_ = false;       // a pose of owedBy_ waits to be worked out
    mutable bool restsKept_ = false;  // owedBy_ wrote pose_ last, and nothing else has since
};

}  // namespace prowl
