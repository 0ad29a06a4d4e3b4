#include "platform/engine/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/Engine.h"

namespace prowl {
namespace {
// A wait counts as over when the clock is within this of its end: frame times are sums of floats.
constexpr double kTimeEpsilon = 1e-5;
// Every scene's revisions are drawn from one count, so no two scenes ever share one.
std::uint64_t lastRevision = 0;
}  // namespace

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)), revision_(++lastRevision) {}

void Scene::noteChange() {
    revision_ = ++lastRevision;
}

Scene::~Scene() {
    // Children first is not needed: objects unregister themselves and hold no ownership.
    for (auto& o : objects_) {
        o->parent_ = nullptr;
        o->children_.clear();
    }
}

SceneObject& Scene::createObject(const ObjectDef& def) {
    makeRoomForOne(objects_);
    auto object = std::make_unique<SceneObject>(*this, def.name, def.tag);
    SceneObject& o = *object;
    engine_.registry().add(o);
    o.active_ = def.active;
    o.localPosition_ = def.position;
    o.localRotation_ = def.rotation;
    o.localScale_ = def.scale;
    objects_.push_back(std::move(object));
    noteChange();
    // Last: should it fail, the object stays in the scene as a top-level one.
    if (def.parent) o.setParent(def.parent, false);
    return o;
}

std::size_t Scene::componentCount() const {
    std::size_t count = 0;
    for (const auto& list : byType_) count += list.size();
    return count;
}

SceneObject& Scene::instantiate(const Template& prefab, Vec3 position, Quat rotation) {
    SceneObject& root = prefab.build(*this);
    // Without a parent, local and world transforms are the same, so the world position and
    // rotation can be set as local ones.
    root.setParent(nullptr, false);
    root.setLocalPosition(position);
    root.setLocalRotation(rotation);
    if (root.activeInHierarchy()) runCreates(root);
    return root;
}

// A delayed destroy stores a handle and a due time: at game time 10 a delay of 2.5 is due at 12.5.
// A zero or negative delay marks the object now, but it stays in memory until removeDestroyed.
void Scene::destroy(SceneObject& object, float delay) {
    assert(&object.scene() == this && "an object is destroyed by its own scene");
    assert(std::isfinite(delay) && "a destroy waits a finite time");
    if (delay > 0.0f) {
        delayedDestroys_.push_back({object.handle(), engine_.clock().gameTime + static_cast<double>(delay)});
        return;
    }
    markDestroying(object);
}

void Scene::markDestroying(SceneObject& object) {
    object.destroying_ = true;
    anyDestroying_ = true;
    noteChange();
    for (SceneObject* child : object.children_) markDestroying(*child);
}

SceneObject* Scene::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && !o->destroying_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// Takes one name per level and keeps the first match without backtracking: if two top-level
// objects are called "A" and only the second has a child "B", "A/B" finds nothing. An empty path
// gives nullptr. Unlike find, it also returns objects marked for destruction.
SceneObject* Scene::findPath(std::string_view path) const {
    const SceneObject* current = nullptr;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        if (!current) {
            for (const auto& o : objects_)
                if (!o->parent_ && o->name_ == part) {
                    next = o.get();
                    break;
                }
        } else {
            for (const SceneObject* c : current->children_)
                if (c->name_ == part) {
                    next = c;
                    break;
                }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->tag_ == tag && !o->destroying_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    if (foundAt_ != revision_ || foundTag_ != tag) {
        std::vector<SceneObject*> found;
        for (const auto& o : objects_)
            if (o->tag_ == tag && !o->destroying_ && o->activeInHierarchy()) found.push_back(o.get());
        foundAt_ = 0;  // until both are in place, should an allocation fail
        foundWithTag_ = std::move(found);
        foundTag_ = tag;
        foundAt_ = revision_;
    }
    return foundWithTag_;
}

void Scene::registerComponent(Component& c, std::size_t type) {
    if (byType_.size() <= type) byType_.resize(type + 1);
    auto* b = dynamic_cast<Behaviour*>(&c);
    // Room first, so that the component is in both lists or in neither.
    makeRoomForOne(byType_[type]);
    if (b) makeRoomForOne(behaviours_);
    byType_[type].push_back(&c);
    if (b) {
        behaviours_.push_back(b);
        steppedStale_ = true;
    }
}

// A sequence stops being pending just before its steps run, because runDueTimers takes it out
// first, so those steps can start one of the same name again.
bool Scene::sequencePending(const Behaviour& owner, std::string_view name) const {
    return std::any_of(sequences_.begin(), sequences_.end(),
                       [&](const Sequence& s) { return s.owner == owner.handle() && s.name == name; });
}

void Scene::startSequence(Behaviour& owner, std::string name, float delay, std::function<void()> steps) {
    // A sequence runs on behalf of its owner and goes with it: the owner is a live behaviour of
    // this scene, and the wait a finite number of seconds.
    assert(&owner.scene() == this && engine_.registry().find(owner.handle()) == &owner &&
           "a sequence's owner is a live behaviour of its scene");
    assert(std::isfinite(delay) && "a sequence waits a finite time");
    sequences_.push_back({owner.handle(), std::move(name),
                          engine_.clock().gameTime + static_cast<double>(delay), std::move(steps)});
}

// Creates an object's own behaviours before its children's, and skips inactive branches. It checks
// only root's own flag, so callers must first make sure that the ancestors are active.
void Scene::runCreates(SceneObject& root) {
    if (!root.active_) return;
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(root.components_[i].get());
        if (!b || b->created_) continue;
        // Set before the call, so that a creation step which leads back here does not run it
        // again.
        b->created_ = true;
        engine_.call(*b, "creation step", [b] { b->onCreate(); });
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i) runCreates(*root.children_[i]);
}

void Scene::runPendingCreates() {
    // A behaviour becomes due for its creation step only when it is added (the switches move) or
    // its object comes on (the revision moves). Noted before the steps run, so that whatever
    // they change is looked at on the next call.
    const Settled now{revision_, Component::switches()};
    if (createsSettled_ == now) return;
    createsSettled_ = now;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->created_ || !b->object().activeInHierarchy()) continue;
        b->created_ = true;
        engine_.call(*b, "creation step", [b] { b->onCreate(); });
    }
}

void Scene::runPendingStarts() {
    // Due for its start step once created, enabled (the switches move), on an active object and
    // not going away (the revision moves for both); creation steps outside runPendingCreates run
    // when an object comes on, which moves the revision too.
    const Settled now{revision_, Component::switches()};
    if (startsSettled_ == now) return;
    startsSettled_ = now;
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ || !b->created_ || !b->activeAndEnabled() || b->object().destroying_) continue;
        b->started_ = true;
        engine_.call(*b, "start step", [b] { b->onStart(); });
    }
}

void Scene::listStepped() {
    // Room first, so that a failed allocation leaves both lists as they were.
    frameStepped_.reserve(behaviours_.size());
    afterFrameStepped_.reserve(behaviours_.size());
    frameStepped_.clear();
    afterFrameStepped_.clear();
    for (Behaviour* b : behaviours_) {
        if (!b->hasNoFrameStep_) frameStepped_.push_back(b);
        if (!b->hasNoAfterFrameStep_) afterFrameStepped_.push_back(b);
    }
    steppedStale_ = false;
}

void Scene::runFrameSteps() {
    // A behaviour added by a step joins at the next walk, as it has not started yet.
    if (steppedStale_) listStepped();
    const std::size_t n = frameStepped_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = frameStepped_[i];
        if (b->started_ && !b->hasNoFrameStep_ && b->activeAndEnabled()) {
            engine_.call(*b, "per-frame step", [b] { b->onFrame(); });
            if (b->hasNoFrameStep_) steppedStale_ = true;
        }
    }
}

void Scene::runAfterFrameSteps() {
    if (steppedStale_) listStepped();
    const std::size_t n = afterFrameStepped_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = afterFrameStepped_[i];
        if (b->started_ && !b->hasNoAfterFrameStep_ && b->activeAndEnabled()) {
            engine_.call(*b, "after-frame step", [b] { b->onAfterFrame(); });
            if (b->hasNoAfterFrameStep_) steppedStale_ = true;
        }
    }
}

void Scene::runDueTimers() {
    // With the clock at 0.999995, now is 1.000005, so a timer due at 1.0 runs in this frame
    // instead of the next.
    const double now = engine_.clock().gameTime + kTimeEpsilon;
    // Take the due sequences out first: their steps may start new ones, which wait for a later frame.
    std::vector<Sequence> due;
    // Waiting sequences move to the front and due ones to the back, each group keeping its order.
    // Due sequences thus run in the order they were started, not by due time.
    auto split = std::stable_partition(sequences_.begin(), sequences_.end(),
                                       [now](const Sequence& s) { return s.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(sequences_.end()));
    sequences_.erase(split, sequences_.end());
    for (auto& s : due) {
        auto* owner = static_cast<Behaviour*>(engine_.registry().find(s.owner));
        if (!owner) continue;  // its object is gone
        engine_.call(*owner, s.name.empty() ? std::string("timed sequence") : "timed sequence " + s.name,
                     s.steps);
    }

    // Delayed destroys come after the sequences, so a sequence due in the same frame as its
    // object's destroy still runs.
    auto destroySplit = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                              [now](const DelayedDestroy& d) { return d.due > now; });
    for (auto it = destroySplit; it != delayedDestroys_.end(); ++it)
        if (auto* o = static_cast<SceneObject*>(engine_.registry().find(it->object))) markDestroying(*o);
    delayedDestroys_.erase(destroySplit, delayedDestroys_.end());
}

// Needs created_ but not started_, so a trigger step can reach a behaviour before its start step.
void Scene::deliverTrigger(SceneObject& self, SceneObject& other, bool enter) {
    if (!self.activeInHierarchy()) return;
    Handle otherHandle = other.handle();
    for (std::size_t i = 0; i < self.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(self.components_[i].get());
        if (!b || !b->created_ || !b->enabled()) continue;
        // The other object is looked up again for each behaviour, since an earlier trigger step
        // may have led to its removal; delivery then stops.
        auto* live = static_cast<SceneObject*>(engine_.registry().find(otherHandle));
        if (!live) return;
        engine_.call(*b, enter ? "trigger-enter step" : "trigger-leave step",
                     [b, live, enter] { enter ? b->onTriggerEnter(*live) : b->onTriggerLeave(*live); });
    }
}

void Scene::removeDestroyed() {
    if (!anyDestroying_) return;
    anyDestroying_ = false;
    noteChange();
    auto gone = [](const Component* c) { return c->object().destroying_; };
    std::erase_if(behaviours_, gone);
    steppedStale_ = true;
    for (auto& list : byType_) std::erase_if(list, gone);
    for (auto& o : objects_)
        if (o->destroying_ && o->parent_ && !o->parent_->destroying_)
            std::erase(o->parent_->children_, o.get());
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroying_; });
    // Sequences owned by behaviours of removed objects no longer resolve; drop them now.
    std::erase_if(sequences_,
                  [this](const Sequence& s) { return engine_.registry().find(s.owner) == nullptr; });
}

}  // namespace prowl
