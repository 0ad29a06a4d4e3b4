#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animation.h"
#include "platform/engine/Scene.h"

namespace prowl {
namespace {

// Whether `object` runs an animation of its own, which then poses its part of the tree.
bool animatesItself(const SceneObject& object) {
    for (const auto& c : object.components())
        if ((detail::isA<Animation>(*c) || detail::isA<Animator>(*c)) && c->enabled()) return true;
    return false;
}

// The joint of each track of `clip` in `model`, -1 where the model has none.
std::vector<int> jointsOfTracks(const Clip& clip, const Model& model) {
    std::vector<int> joints;
    joints.reserve(clip.tracks.size());
    for (const Track& track : clip.tracks) joints.push_back(model.jointIndex(track.joint));
    return joints;
}

// The pose of `model` at `elapsed` seconds into `clip`, over `pose` (one entry per joint): the
// rest pose, moved by the tracks whose joints `joints` gives.
void sample(const Clip& clip, float elapsed, const Model& model, const std::vector<int>& joints,
            std::vector<JointPose>& pose) {
    for (std::size_t i = 0; i < model.joints.size(); ++i) pose[i] = model.joints[i].rest();
    if (clip.finished(elapsed)) return;
    const float time = clip.localTime(elapsed);
    for (std::size_t k = 0; k < clip.tracks.size() && k < joints.size(); ++k) {
        if (joints[k] < 0) continue;
        const auto j = static_cast<std::size_t>(joints[k]);
        const Track& track = clip.tracks[k];
        const ModelJoint& rest = model.joints[j];
        if (track.channel == Track::Channel::Position)
            pose[j].position = rest.position + track.sample(time);
        else
            pose[j].rotation = fromEuler(rest.rotation + track.sample(time));
    }
}

}  // namespace

void AnimationSystem::step(Scene& scene) {
    const float dt = scene.engine().deltaTime();
    scene.each<Animation>([&](Animation& animation) {
        if (!animation.activeAndEnabled()) return;
        animation.startAutoPlay();
        animation.advance(dt);
        if (animation.currentAsset())
            poseTree(animation.object(), animation.currentAsset(), animation.elapsed());
    });
    scene.each<Animator>([&](Animator& animator) {
        if (!animator.activeAndEnabled()) return;
        animator.advance(dt);
        if (animator.controller() && animator.controller()->clip)
            poseTree(animator.object(), animator.controller()->clip, animator.elapsed());
    });
}

void AnimationSystem::poseTree(const SceneObject& object, const AssetRef<Clip>& clip, float elapsed) {
    for (const auto& c : object.components())
        if (detail::isA<ModelRenderer>(*c) && c->enabled())
            pose(static_cast<ModelRenderer&>(*c), clip, elapsed);
    for (const SceneObject* child : object.children())
        if (child->activeSelf() && !animatesItself(*child)) poseTree(*child, clip, elapsed);
}

void AnimationSystem::pose(ModelRenderer& renderer, const AssetRef<Clip>& clip, float elapsed) {
    if (!renderer.model) return;
    const Model& model = *renderer.model;
    if (renderer.pose.size() != model.joints.size()) renderer.pose = model.restPose();
    sample(*clip, elapsed, model, jointsFor(clip, renderer.model), renderer.pose);
}

const std::vector<int>& AnimationSystem::jointsFor(const AssetRef<Clip>& clip, const AssetRef<Model>& model) {
    const Key key{clip.get(), model.get()};
    auto it = bindings_.find(key);
    if (it == bindings_.end())
        it = bindings_.emplace(key, Binding{clip.shared(), model.shared(), jointsOfTracks(*clip, *model)})
                 .first;
    return it->second.joints;
}

}  // namespace prowl
