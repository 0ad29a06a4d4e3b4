#pragma once
// The pose step, run in Phase::Animate (after the after-frame steps, before drawing): every
// Animation and Animator that is enabled on an active object moves on by the frame's game time,
// and its clip is sampled onto the ModelRenderers of its object and of its active descendants,
// down to a descendant that has an animation of its own. Joints are matched by name; a track on a
// joint the model lacks is skipped. Each frame a posed model starts from its rest pose: position
// tracks add to a joint's rest position, rotation tracks add Euler degrees to its rest rotation.
// Wrap modes: Loop wraps, Clamp holds the last pose, Once goes back to the rest pose at its end.
// An Animation's autoPlay clip starts on the first frame its object animates.
//
// Once warm the step allocates nothing: the joint of each track is looked up once per clip and
// model and kept, with each key of a rotation track as the joint's turn; between two keys the
// pose blends the two turns.

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/anim/Clip.h"
#include "platform/engine/Engine.h"
#include "platform/render/ModelRenderer.h"

namespace prowl {

class AnimationSystem final : public System {
  public:
    void step(Scene& scene) override;

  private:
    using Key = std::pair<const Clip*, const Model*>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.first) * 31u ^ std::hash<const void*>()(k.second);
        }
    };
    // Holding both assets keeps their addresses from being reused while they are keys here.
    struct Binding {
        std::shared_ptr<const Clip> clip;
        std::shared_ptr<const Model> model;
        std::vector<int> joints;  // per track, the joint it moves (-1: none)
        // Per track, the first track with the same key times: the keys of a clip's tracks are
        // mostly at the same times, so a pose finds where it is among them once for all of those.
        std::vector<std::size_t> timesOf;
        std::vector<std::vector<Quat>> turns;  // per rotation track, its keys as the joint's turns
    };

    void poseTree(const SceneObject& object, const AssetRef<Clip>& clip, float elapsed);
    void pose(ModelRenderer& renderer, const AssetRef<Clip>& clip, float elapsed);
    const Binding& bindingOf(const AssetRef<Clip>& clip, const AssetRef<Model>& model);
    // The pose of `model` at `elapsed` seconds into `clip`, over `pose` (one entry per joint): the
    // rest pose, moved by the tracks of `clip`.
    static void sample(const Clip& clip, float elapsed, const Model& model, const Binding& binding,
                       std::vector<JointPose>& pose);

    std::unordered_map<Key, Binding, KeyHash> bindings_;
};

}  // namespace prowl
