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
// The step moves the clocks on and leaves each model the way to its pose (ModelRenderer::owePose):
// the pose itself is worked out when it is looked at, mostly when the model is drawn, so models
// out of sight cost nothing but their clock.
//
// Once warm the step allocates nothing, nor does working out a pose: the joint of each track is
// looked up once per clip and model and kept, with each key of a rotation track as the joint's
// turn; between two keys the pose blends the two turns.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
    struct Binding final : PoseMaker {
        Binding(std::shared_ptr<const Clip> c, std::shared_ptr<const Model> m)
            : clip(std::move(c)), model(std::move(m)) {}
        void makePose(float elapsed, bool restsKept, std::vector<JointPose>& pose) const override;

        std::shared_ptr<const Clip> clip;
        std::shared_ptr<const Model> model;
        // A track with keys on a joint the model has, in the clip's order.
        struct Move {
            std::uint32_t joint;  // index in the model
            // The first track with the same key times: the keys of a clip's tracks are mostly at the
            // same times, so a pose finds where it is among them once for all of those.
            std::uint32_t times;
            std::uint32_t keys;  // where its keys begin in `turns` and `aheads`, or in `offsets`
            bool rotation;       // a rotation track (else a position track)
        };
        std::vector<Move> moves;
        // The joints that keep their rest position, and those that keep their rest rotation: no
        // track of theirs moves that part of them.
        std::vector<std::uint32_t> restPositions, restRotations;
        // Each key of the rotation tracks as the joint's turn, and the key after it on the same side
        // of the sphere (what a blend between the two takes, the shorter way round).
        std::vector<Quat> turns, aheads;
        std::vector<Vec3> offsets;  // each key of the position tracks
    };

    // A model that an animation poses, and the binding of its clip to it.
    struct Target {
        ModelRenderer* renderer;
        const Model* model;
        std::shared_ptr<const PoseMaker> binding;
    };
    // An Animation or Animator the step moves on, with the models it poses: what it poses is kept
    // while its clip and the models stay as they were when they were gathered.
    struct Animated {
        Component* animating = nullptr;
        bool animator = false;
        bool gathered = false;  // whether `targets` are of this scene's moment; else gather them
        const Clip* clip = nullptr;
        std::vector<Target> targets;
    };
    // When the list of animations was made: the scene's revision and Component::switches(), which
    // both move whenever an object or component comes, goes or is switched on or off.
    struct Stamp {
        std::uint64_t revision, switches;
        bool operator==(const Stamp&) const = default;
    };

    // Every enabled Animation on an active object in creation order, then every such Animator.
    void listAnimated(const Scene& scene);
    void poseTree(Animated& animated, const AssetRef<Clip>& clip, float elapsed);
    void gather(const SceneObject& object, const AssetRef<Clip>& clip, std::vector<Target>& into);
    const std::shared_ptr<Binding>& bindingOf(const AssetRef<Clip>& clip, const AssetRef<Model>& model);
    // The pose of `model` at `elapsed` seconds into `clip`, over `pose` (one entry per joint): the
    // rest pose, moved by the tracks of `clip`. With `restsKept` the joints no track moves are
    // taken to be at rest already.
    static void sample(const Clip& clip, float elapsed, const Model& model, const Binding& binding,
                       bool restsKept, std::vector<JointPose>& pose);

    std::unordered_map<Key, std::shared_ptr<Binding>, KeyHash> bindings_;
    std::vector<Animated> animated_;
    std::optional<Stamp> listed_;  // when animated_ was made
};

}  // namespace prowl
