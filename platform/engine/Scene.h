#pragma once
// A scene owns its objects, in creation order, and the timed sequences and delayed destroys of
// their behaviours. Finding by name, by tag and by component class all return the first match in
// creation order. The engine drives the steps (Engine.h); game code creates, finds and destroys.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

namespace prowl {

class Engine;

// Everything a new object needs; fields left out keep their defaults.
struct ObjectDef {
    std::string name = "Object";
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{0.0f};  // local to the parent
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
    SceneObject* parent = nullptr;
};

class Scene {
  public:
    Scene(Engine& engine, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    // The index of this scene in the build list (0 the menu, 1..12 the levels; -1 for none).
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    // Creates an object; no step runs until the engine's next frame (or Scene::instantiate).
    SceneObject& createObject(const ObjectDef& def = {});
    // Copies a template as a new top-level object at a world position and rotation; the creation
    // steps of its behaviours run at once.
    SceneObject& instantiate(const Template& prefab, Vec3 position, Quat rotation);
    // Queues the object and its children for removal at the end of the frame, now or after
    // `delay` seconds of game time.
    void destroy(SceneObject& object, float delay = 0.0f);

    // The first active object with that exact name.
    SceneObject* find(std::string_view name) const;
    // The object at "Top/Child/Grandchild", active or not.
    SceneObject* findPath(std::string_view path) const;
    // The first active object with the tag, and all of them.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // A number that changes whenever what find and findAllWithTag answer may change: an object
    // comes or goes, is switched on or off, moves in the hierarchy or is renamed or retagged. No
    // two scenes share one, so a system may keep an answer until it changes.
    std::uint64_t revision() const { return revision_; }
    // The first enabled component of exactly class T on an active object.
    template <class T>
    T* findComponent() const;
    // Every component of exactly class T, in creation order, active or not.
    template <class T, class F>
    void each(F&& visit) const;
    template <class T>
    std::size_t countOf() const;

    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // Components of every object, on or off (what the content loader's budget counts).
    std::size_t componentCount() const;

    // Timed sequences (Behaviour::startOnce / start) and their bookkeeping.
    bool sequencePending(const Behaviour& owner, std::string_view name) const;
    void startSequence(Behaviour& owner, std::string name, float delay, std::function<void()> steps);
    std::size_t pendingSequences() const { return sequences_.size(); }
    // Every pending sequence by its name, then every delayed destroy (with no name), with the game
    // time each is due at: what the state hash counts of the scene's timers.
    template <class F>
    void eachTimer(F&& visit) const;

    // Engine steps, in frame order. Not for game code.
    void runPendingCreates();
    void runPendingStarts();
    void runFrameSteps();
    void runDueTimers();
    void runAfterFrameSteps();
    void removeDestroyed();
    // Whether some object is queued to go away at the end of this frame.
    bool removalPending() const { return anyDestroying_; }
    // Delivers a trigger step to every enabled behaviour on `self` (when active).
    void deliverTrigger(SceneObject& self, SceneObject& other, bool enter);

  private:
    friend class SceneObject;
    void noteChange();
    void registerComponent(Component& c, std::size_t type);
    void markDestroying(SceneObject& object);
    void runCreates(SceneObject& root);

    struct Sequence {
        Handle owner;
        std::string name;
        double due;
        std::function<void()> steps;
    };
    struct DelayedDestroy {
        Handle object;
        double due;
    };

    Engine& engine_;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // The behaviours the per-frame and the after-frame steps walk, in creation order: those whose
    // class was found to have no such step of its own are left out. Made again from behaviours_ at
    // the next walk once a behaviour comes or goes or another class is found to have none.
    std::vector<Behaviour*> frameStepped_, afterFrameStepped_;
    bool steppedStale_ = true;
    void listStepped();
    // Components by class (componentType), in creation order.
    std::vector<std::vector<Component*>> byType_;
    const std::vector<Component*>* ofType(std::size_t type) const {
        return type < byType_.size() ? &byType_[type] : nullptr;
    }
    std::vector<Sequence> sequences_;
    std::vector<DelayedDestroy> delayedDestroys_;
    bool anyDestroying_ = false;
    std::uint64_t revision_ = 0;
    // What findAllWithTag answered last, and for which tag, at the revision it was asked in: the
    // autopilot asks for the prey on every frame, and the answer stands until the revision moves.
    mutable std::vector<SceneObject*> foundWithTag_;
    mutable std::string foundTag_;
    mutable std::uint64_t foundAt_ = 0;  // no revision is 0
    // The scene's revision and Component::switches() when the creation and the start steps last
    // found nothing more to run: until either moves, no behaviour can have become due for one.
    struct Settled {
        std::uint64_t revision = 0, switches = 0;
        bool operator==(const Settled&) const = default;
    };
    Settled createsSettled_{~std::uint64_t{0}, 0}, startsSettled_{~std::uint64_t{0}, 0};
};

template <class T>
T* Scene::findComponent() const {
    if (auto* list = ofType(componentType<T>()))
        for (Component* c : *list)
            if (c->activeAndEnabled()) return static_cast<T*>(c);
    return nullptr;
}

template <class T, class F>
void Scene::each(F&& visit) const {
    const std::size_t type = componentType<T>();
    // Index loop, looked up afresh: a visit may add components.
    for (std::size_t i = 0; ofType(type) && i < ofType(type)->size(); ++i)
        visit(*static_cast<T*>((*ofType(type))[i]));
}

template <class F>
void Scene::eachTimer(F&& visit) const {
    for (const Sequence& s : sequences_) visit(std::string_view(s.name), s.due);
    for (const DelayedDestroy& d : delayedDestroys_) visit(std::string_view(), d.due);
}

template <class T>
std::size_t Scene::countOf() const {
    auto* list = ofType(componentType<T>());
    return list ? list->size() : 0;
}

}  // namespace prowl
