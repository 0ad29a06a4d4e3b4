#pragma once
// Places the parts of every drawn model in the world for one frame: each ModelRenderer on an
// active object, enabled, with a model, in sight of the camera, becomes one PartInstance per part
// in the batch of its primitive, in the pose its animation left it; a part a few dozen pixels
// across goes to the coarse batch of its primitive. Keeps its scratch space and the models'
// bounds between frames, so a frame allocates nothing once the batches have grown.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/DevLog.h"
#include "platform/render/CameraView.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/TextureLayers.h"

namespace prowl {

// A model's reach: a sphere around every part in the rest pose, widened for what clips move.
struct ModelBounds {
    Vec3 centre{0.0f};
    float radius = 0.0f;
    Vec2 footprint{0.0f};  // half extents across x and z, for the shadow under it
};
ModelBounds boundsOf(const Model& model);

// The world matrix of an object: its position, rotation and the product of its scales.
Mat4 worldMatrixOf(const SceneObject& object);

class ModelPlacer {
  public:
    explicit ModelPlacer(DevLog& log) : log_(log) {}

    // Adds the parts of `renderer` to `frame.parts`, and its shadow to shadowCasters(), unless it
    // is out of `sight` or too small in it. Returns whether it was drawn.
    bool place(const ModelRenderer& renderer, const Sight& sight, TextureLayers& layers, RenderFrame& frame);

    // What a drawn model's shadow is made from: the middle of its bounds, the height of its
    // object's origin (its feet), its right axis and its half extents across x and z.
    struct Caster {
        Vec3 centre{0.0f};
        float feet = 0.0f;
        Vec3 right{1.0f, 0.0f, 0.0f};
        Vec2 halfExtents{0.0f};
    };
    std::vector<Caster>& shadowCasters() { return casters_; }

  private:
    const ModelBounds& cachedBounds(const AssetRef<Model>& model);
    // The part's material colour and texture layer; a missing slot is drawn grey, said once.
    Vec4 colorLayerOf(const ModelRenderer& renderer, const Material* material, int slot,
                      TextureLayers& layers);
    void warnOnce(const std::string& line);

    DevLog& log_;
    std::unordered_map<const Model*, std::pair<std::shared_ptr<const Model>, ModelBounds>> bounds_;
    std::vector<Mat4> joints_;
    std::vector<Caster> casters_;
    std::unordered_set<std::string> warned_;
};

}  // namespace prowl
