#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <cassert>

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

// Per track of `clip`, the first track whose keys are at the same times as its own.
std::vector<std::size_t> tracksWithTheSameTimes(const Clip& clip) {
    const auto sameTimes = [](const Track& a, const Track& b) {
        return std::equal(a.keys.begin(), a.keys.end(), b.keys.begin(), b.keys.end(),
                          [](const Keyframe& x, const Keyframe& y) { return x.time == y.time; });
    };
    std::vector<std::size_t> first(clip.tracks.size());
    for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
        first[k] = k;
        for (std::size_t e = 0; e < k; ++e)
            if (first[e] == e && sameTimes(clip.tracks[e], clip.tracks[k])) {
                first[k] = e;
                break;
            }
    }
    return first;
}

// Each key of each rotation track of `clip` as the turn of its joint in `model` (the joint's rest
// rotation plus the key's angles); nothing for position tracks and tracks on no joint.
std::vector<std::vector<Quat>> turnsOfKeys(const Clip& clip, const Model& model,
                                           const std::vector<int>& joints) {
    std::vector<std::vector<Quat>> turns(clip.tracks.size());
    for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
        const Track& track = clip.tracks[k];
        if (joints[k] < 0 || track.channel != Track::Channel::Rotation) continue;
        const Vec3 rest = model.joints[static_cast<std::size_t>(joints[k])].rotation;
        for (const Keyframe& key : track.keys) turns[k].push_back(fromEuler(rest + key.value));
    }
    return turns;
}

// The turn `along` (0..1) of the way from `a` to `b`, the shorter way round. A normalised blend:
// over the few tens of degrees between two keys it stays within a few hundredths of a degree of
// the turn the angles between them give, without three sines and cosines a joint and a frame.
Quat blendTurns(Quat a, Quat b, float along) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - along) + b * along);
}

}  // namespace

void AnimationSystem::sample(const Clip& clip, float elapsed, const Model& model, const Binding& binding,
                             std::vector<JointPose>& pose) {
    assert(pose.size() >= model.joints.size() && "a pose has an entry for every joint of its model");
    for (std::size_t i = 0; i < model.joints.size(); ++i) pose[i] = model.joints[i].rest();
    if (clip.finished(elapsed)) return;
    const float time = clip.localTime(elapsed);
    // The span of the last track looked up, kept for the tracks after it with the same key times.
    std::size_t spanOf = clip.tracks.size();
    Track::Span span;
    for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
        const Track& track = clip.tracks[k];
        if (binding.joints[k] < 0 || track.keys.empty()) continue;
        const auto j = static_cast<std::size_t>(binding.joints[k]);
        if (binding.timesOf[k] != spanOf) {
            span = track.spanAt(time);
            spanOf = binding.timesOf[k];
        }
        if (track.channel == Track::Channel::Position) {
            // As Track::sample has it.
            const Vec3 a = track.keys[span.from].value;
            const Vec3 offset = span.from == span.to ? a : a + (track.keys[span.to].value - a) * span.along;
            pose[j].position = model.joints[j].position + offset;
            continue;
        }
        const std::vector<Quat>& turns = binding.turns[k];
        pose[j].rotation = span.from == span.to ? turns[span.from]
                                                : blendTurns(turns[span.from], turns[span.to], span.along);
    }
}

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
    sample(*clip, elapsed, model, bindingOf(clip, renderer.model), renderer.pose);
}

const AnimationSystem::Binding& AnimationSystem::bindingOf(const AssetRef<Clip>& clip,
                                                           const AssetRef<Model>& model) {
    const Key key{clip.get(), model.get()};
    auto it = bindings_.find(key);
    if (it == bindings_.end()) {
        std::vector<int> joints = jointsOfTracks(*clip, *model);
        std::vector<std::vector<Quat>> turns = turnsOfKeys(*clip, *model, joints);
        it = bindings_
                 .emplace(key, Binding{clip.shared(), model.shared(), std::move(joints),
                                       tracksWithTheSameTimes(*clip), std::move(turns)})
                 .first;
    }
    return it->second;
}

}  // namespace prowl
