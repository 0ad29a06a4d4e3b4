/*
 * Turns a renderer's model into draw records for one frame. place() tests the model's bounding
 * sphere against the sight, solves the joint matrices from the renderer's pose, then pushes one
 * record per drawable part into the batch for its shape and mesh detail. Bounds come from the rest
 * pose and are kept per model, while joints_ is scratch space that each visible renderer
 * overwrites.
 */
#include "platform/render/ModelPlacer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace prowl {
namespace {

// Clips swing legs and heads beyond the rest pose; the bounds leave them room.
constexpr float kPoseMargin = 1.3f;
// Parts fewer pixels across than this are drawn with the coarse meshes.
constexpr float kCoarseBelowPixels = 40.0f;
const Vec3 kMissingMaterialColor{0.6f, 0.6f, 0.6f};

Mat4 placed(Vec3 position, Quat rotation) {
    return glm::translate(Mat4{1.0f}, position) * glm::mat4_cast(rotation);
}

Mat4 partFrame(const ModelPart& part) {
    return placed(part.offset, part.rotation);
}

// Refuses zero, negative, infinite and NaN extents; place() skips such a part and still draws the
// others.
bool drawableSize(Vec3 size) {
    return std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) && size.x > 0.0f &&
           size.y > 0.0f && size.z > 0.0f;
}

const Material* materialOf(const ModelRenderer& renderer, int slot) {
    const bool known = slot >= 0 && static_cast<std::size_t>(slot) < renderer.materials.size();
    return known ? renderer.materials.begin()[slot].get() : nullptr;
}

// Joint frames from local poses, parents first (a model lists them so); a joint whose parent
// index is not before its own hangs on `root`.
void solveJoints(const Model& model, const std::vector<JointPose>& pose, const Mat4& root,
                 std::vector<Mat4>& out) {
    out.resize(model.joints.size());
    for (std::size_t i = 0; i < model.joints.size(); ++i) {
        const ModelJoint& joint = model.joints[i];
        const JointPose local = i < pose.size() ? pose[i] : joint.rest();
        // Only a parent earlier in the list has its matrix written in this pass. `out` is reused
        // between models, so a later index could read a matrix left by the previous one.
        const bool hasParent = joint.parent >= 0 && static_cast<std::size_t>(joint.parent) < i;
        out[i] = (hasParent ? out[static_cast<std::size_t>(joint.parent)] : root) *
                 placed(local.position, local.rotation);
    }
}

}  // namespace

Mat4 worldMatrixOf(const SceneObject& object) {
    // mat4_cast expects a unit quaternion; one of another length would distort the matrix.
    return glm::scale(placed(object.position(), glm::normalize(object.rotation())), object.lossyScale());
}

ModelBounds boundsOf(const Model& model) {
    std::vector<Mat4> joints;
    solveJoints(model, {}, Mat4{1.0f}, joints);
    // Starts inside out so the first corner replaces both ends. Without parts they stay infinite,
    // hence the early return before the subtraction below.
    Vec3 low{INFINITY}, high{-INFINITY};
    for (const ModelPart& part : model.parts) {
        const Mat4 joint = part.joint >= 0 && static_cast<std::size_t>(part.joint) < joints.size()
                               ? joints[static_cast<std::size_t>(part.joint)]
                               : Mat4{1.0f};
        const Mat4 frame = joint * partFrame(part);
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of `corner` picks the side on one axis: 5 (binary 101) is +x, -y, +z.
            const Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
            const Vec3 p{frame * Vec4(sign * part.size, 1.0f)};
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
    if (model.parts.empty()) return {};
    const Vec3 half = (high - low) * 0.5f;
    // Half extents of (1, 1, 0.5) have length 1.5 and give a radius of 1.95; the footprint, (1,
    // 0.5), takes no margin.
    return {(low + high) * 0.5f, glm::length(half) * kPoseMargin, {half.x, half.z}};
}

// Keyed by the model's address. The entry holds model.shared() too, so the address cannot pass to
// another model while it is cached. Bounds are not worked out again if the model's parts change
// later.
const ModelBounds& ModelPlacer::cachedBounds(const AssetRef<Model>& model) {
    auto it = bounds_.find(model.get());
    if (it == bounds_.end())
        it = bounds_.emplace(model.get(), std::pair{model.shared(), boundsOf(*model)}).first;
    return it->second.second;
}

Vec4 ModelPlacer::colorLayerOf(const ModelRenderer& renderer, const Material* material, int slot,
                               TextureLayers& layers) {
    if (!material) {
        warnOnce("ModelRenderer on '" + renderer.object().path() + "' has no material in slot " +
                 std::to_string(slot) + "; that part is drawn grey");
        return {kMissingMaterialColor, 0.0f};
    }
    return {material->color, static_cast<float>(layers.layerOf(material->mainTexture().shared()))};
}

bool ModelPlacer::place(const ModelRenderer& renderer, const Sight& sight, TextureLayers& layers,
                        RenderFrame& frame) {
    const Model* model = renderer.model.get();
    if (!model || !renderer.activeAndEnabled()) return false;
    const ModelBounds& bounds = cachedBounds(renderer.model);
    const Mat4 world = worldMatrixOf(renderer.object());
    const Vec3 scale = glm::abs(renderer.object().lossyScale());
    const Vec3 centre{world * Vec4(bounds.centre, 1.0f)};
    // The largest axis scale keeps the sphere around an unevenly scaled model: (1, 3, 1) triples
    // the radius. Leaving here also adds no shadow caster.
    if (!sight.sees(centre, bounds.radius * std::max({scale.x, scale.y, scale.z}))) return false;

    solveJoints(*model, renderer.pose(), world, joints_);
    for (const ModelPart& part : model->parts) {
        if (!drawableSize(part.size)) continue;
        const bool jointKnown = part.joint >= 0 && static_cast<std::size_t>(part.joint) < joints_.size();
        const Mat4 m = (jointKnown ? joints_[static_cast<std::size_t>(part.joint)] : world) * partFrame(part);
        // The inverse transpose keeps normals perpendicular to their surface when the scale is
        // uneven.
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(m));
        const Material* material = materialOf(renderer, part.materialSlot);
        const float flat = !material || material->flatShaded ? 1.0f : 0.0f;
        // An upper bound on the part's half extent: size (0.4, 0.2, 0.2) at scale 2 gives 0.4.
        const float reach =
            0.5f * std::max({part.size.x, part.size.y, part.size.z}) * std::max({scale.x, scale.y, scale.z});
        const bool small =
            part.shape != Primitive::Box && sight.pixelsAcross(Vec3(m[3]), reach) < kCoarseBelowPixels;
        // The matrix leaves out the part's size, which travels separately beside the flat-shading
        // flag. Its last row is always (0, 0, 0, 1), so three rows are enough.
        frame.parts[batchOf(part.shape, small ? MeshDetail::Coarse : MeshDetail::Full)].push_back(
            {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), Vec4(glm::row(normals, 0), 0.0f),
             Vec4(glm::row(normals, 1), 0.0f), Vec4(glm::row(normals, 2), 0.0f), Vec4(part.size, flat),
             colorLayerOf(renderer, material, part.materialSlot, layers)});
    }
    if (renderer.castShadow)
        casters_.push_back({centre, renderer.object().position().y, renderer.object().right(),
                            bounds.footprint * Vec2{scale.x, scale.z}});
    return true;
}

// The whole text is the key, so each object path and slot is logged once, not every frame.
void ModelPlacer::warnOnce(const std::string& line) {
    if (warned_.insert(line).second) log_.write(line);
}

}  // namespace prowl
