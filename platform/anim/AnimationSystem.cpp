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

// Whether two tracks have their keys at the same times.
bool sameTimes(const Track& a, const Track& b) {
    return std::equal(a.keys.begin(), a.keys.end(), b.keys.begin(), b.keys.end(),
                      [](const Keyframe& x, const Keyframe& y) { return x.time == y.time; });
}

// The turn `along` (0..1) of the way from `a` to `b`, where b is on a's side of the sphere. A
// normalised blend: over the few tens of degrees between two keys it stays within a few
// hundredths of a degree of the turn the angles between them give, without three sines and
// cosines a joint and a frame.
Quat blendTurns(Quat a, Quat b, float along) {
    return glm::normalize(a * (1.0f - along) + b * along);
}

}  // namespace

void AnimationSystem::sample(const Clip& clip, float elapsed, const Model& model, const Binding& binding,
                             bool restsKept, std::vector<JointPose>& pose) {
    assert(pose.size() >= model.joints.size() && "a pose has an entry for every joint of its model");
    if (clip.finished(elapsed)) {
        for (std::size_t i = 0; i < model.joints.size(); ++i) pose[i] = model.joints[i].rest();
        return;
    }
    // What no track moves stays at rest; the tracks set the rest below. A pose this binding
    // posed last time still has them.
    if (!restsKept) {
        for (const std::uint32_t j : binding.restPositions) pose[j].position = model.joints[j].position;
        for (const std::uint32_t j : binding.restRotations)
            pose[j].rotation = model.joints[j].rest().rotation;
    }
    const float time = clip.localTime(elapsed);
    const Quat* turns = binding.turns.data();
    const Quat* aheads = binding.aheads.data();
    const Vec3* offsets = binding.offsets.data();
    // The span of the last track looked up, kept for the tracks after it with the same key times.
    std::uint32_t spanOf = ~0u;
    Track::Span span;
    for (const Binding::Move& move : binding.moves) {
        if (move.times != spanOf) {
            span = clip.tracks[move.times].spanAt(time);
            spanOf = move.times;
        }
        const std::size_t from = move.keys + span.from;
        const bool between = span.from != span.to;
        JointPose& joint = pose[move.joint];
        if (move.rotation) {
            joint.rotation = between ? blendTurns(turns[from], aheads[from], span.along) : turns[from];
        } else {
            // As Track::sample has it.
            const Vec3 a = offsets[from];
            joint.position =
                model.joints[move.joint].position + (between ? a + (offsets[from + 1] - a) * span.along : a);
        }
    }
}

void AnimationSystem::Binding::makePose(float elapsed, bool restsKept, std::vector<JointPose>& pose) const {
    if (pose.size() != model->joints.size()) pose = model->restPose();
    sample(*clip, elapsed, *model, *this, restsKept, pose);
}

void AnimationSystem::step(Scene& scene) {
    const float dt = scene.engine().deltaTime();
    const Stamp now{scene.revision(), Component::switches()};
    if (listed_ != now) {
        listAnimated(scene);
        listed_ = now;
    }
    for (Animated& a : animated_) {
        if (a.animator) {
            auto& animator = static_cast<Animator&>(*a.animating);
            animator.advance(dt);
            if (animator.controller() && animator.controller()->clip)
                poseTree(a, animator.controller()->clip, animator.elapsed());
        } else {
            auto& animation = static_cast<Animation&>(*a.animating);
            animation.startAutoPlay();
            animation.advance(dt);
            if (animation.currentAsset()) poseTree(a, animation.currentAsset(), animation.elapsed());
        }
    }
}

void AnimationSystem::listAnimated(const Scene& scene) {
    // The entries keep their lists' room: a warm step allocates nothing.
    std::size_t count = 0;
    const auto add = [&](Component& c, bool animator) {
        if (!c.activeAndEnabled()) return;
        if (count == animated_.size()) animated_.emplace_back();
        Animated& a = animated_[count++];
        a.animating = &c;
        a.animator = animator;
        a.gathered = false;
    };
    scene.each<Animation>([&](Animation& a) { add(a, false); });
    scene.each<Animator>([&](Animator& a) { add(a, true); });
    animated_.resize(count);
}

void AnimationSystem::poseTree(Animated& animated, const AssetRef<Clip>& clip, float elapsed) {
    bool fresh = animated.gathered && animated.clip == clip.get();
    if (fresh)
        for (const Target& target : animated.targets)
            fresh = fresh && target.renderer->model.get() == target.model;
    if (!fresh) {
        animated.gathered = true;
        animated.clip = clip.get();
        animated.targets.clear();
        gather(animated.animating->object(), clip, animated.targets);
    }
    for (const Target& target : animated.targets) target.renderer->owePose(target.binding, elapsed);
}

// The models under `object` that its animation poses: its own and those of its active
// descendants, down to a descendant that has an animation of its own.
void AnimationSystem::gather(const SceneObject& object, const AssetRef<Clip>& clip,
                             std::vector<Target>& into) {
    for (const auto& c : object.components())
        if (detail::isA<ModelRenderer>(*c) && c->enabled()) {
            auto& renderer = static_cast<ModelRenderer&>(*c);
            if (renderer.model)
                into.push_back({&renderer, renderer.model.get(), bindingOf(clip, renderer.model)});
        }
    for (const SceneObject* child : object.children())
        if (child->activeSelf() && !animatesItself(*child)) gather(*child, clip, into);
}

const std::shared_ptr<AnimationSystem::Binding>& AnimationSystem::bindingOf(const AssetRef<Clip>& clip,
                                                                            const AssetRef<Model>& model) {
    const Key key{clip.get(), model.get()};
    auto it = bindings_.find(key);
    if (it == bindings_.end()) {
        const Clip& c = *clip;
        const Model& m = *model;
        auto made = std::make_shared<Binding>(clip.shared(), model.shared());
        Binding& binding = *made;
        std::vector<bool> placed(m.joints.size(), false), turned(m.joints.size(), false);
        for (std::size_t k = 0; k < c.tracks.size(); ++k) {
            const Track& track = c.tracks[k];
            const int found = m.jointIndex(track.joint);
            if (found < 0 || track.keys.empty()) continue;
            const auto j = static_cast<std::size_t>(found);
            auto times = static_cast<std::uint32_t>(k);
            for (const Binding::Move& earlier : binding.moves)
                if (sameTimes(c.tracks[earlier.times], track)) {
                    times = earlier.times;
                    break;
                }
            const bool rotation = track.channel == Track::Channel::Rotation;
            (rotation ? turned : placed)[j] = true;
            binding.moves.push_back(
                {static_cast<std::uint32_t>(j), times,
                 static_cast<std::uint32_t>(rotation ? binding.turns.size() : binding.offsets.size()),
                 rotation});
            if (!rotation) {
                for (const Keyframe& keyframe : track.keys) binding.offsets.push_back(keyframe.value);
                continue;
            }
            // The joint's rest rotation plus the key's angles.
            const Vec3 rest = m.joints[j].rotation;
            const std::size_t first = binding.turns.size();
            for (const Keyframe& keyframe : track.keys)
                binding.turns.push_back(fromEuler(rest + keyframe.value));
            for (std::size_t i = first; i < binding.turns.size(); ++i) {
                const Quat next = i + 1 < binding.turns.size() ? binding.turns[i + 1] : binding.turns[i];
                binding.aheads.push_back(glm::dot(binding.turns[i], next) < 0.0f ? -next : next);
            }
        }
        for (std::size_t j = 0; j < m.joints.size(); ++j) {
            if (!placed[j]) binding.restPositions.push_back(static_cast<std::uint32_t>(j));
            if (!turned[j]) binding.restRotations.push_back(static_cast<std::uint32_t>(j));
        }
        it = bindings_.emplace(key, std::move(made)).first;
    }
    return it->second;
}

}  // namespace prowl
