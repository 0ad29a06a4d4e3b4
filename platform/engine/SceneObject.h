#pragma once
// A scene object: a name, a tag, an active flag, a transform (local position, rotation and scale,
// a parent and ordered children) and components. Objects belong to their scene; Scene::destroy
// queues their removal for the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Math.h"
#include "platform/engine/MissingReference.h"

namespace prowl {

class Scene;

class SceneObject final : public Entity {
  public:
    SceneObject(Scene& scene, std::string name, std::string tag);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool hasTag(std::string_view tag) const { return tag_ == tag; }
    std::string describe() const override { return "object '" + name_ + "'"; }
    // "Parent/Child" from the top of the hierarchy.
    std::string path() const;

    // The object's own flag, and whether it and all its parents are on.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const {
        return activeAbove_ != kUnknown ? activeAbove_ == kOn : workOutActive();
    }
    // Switching on runs the creation step of behaviours that have not had it yet.
    void setActive(bool active);
    // Whether Scene::destroy has queued this object (it still lives until the end of the frame).
    bool destroying() const { return destroying_; }

    // Transform, local to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        markWorldStale();
    }
    void setLocalRotation(Quat r) {
        localRotation_ = r;
        markWorldStale();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        markWorldStale();
    }

    // Transform in world space, kept from one read to the next until this object or a parent moves.
    Vec3 position() const { return world().position; }
    Quat rotation() const { return world().rotation; }
    // The product of the local scales up the hierarchy (exact when parents are not skewed).
    Vec3 lossyScale() const { return world().scale; }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kWorldUp; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    // Heading (yaw) in degrees, 0..360.
    float heading() const { return headingOf(rotation()); }
    // Turns the object so that its forward axis points at `point`, its up axis near `up`.
    void lookAt(Vec3 point, Vec3 up = kWorldUp);
    // Rotates position and orientation by `degrees` about the line through `point` along `axis`.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

    // Hierarchy. Children keep their order; a new child goes last.
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Reparents; with keepWorld the object keeps its world position and rotation.
    void setParent(SceneObject* parent, bool keepWorld = true);
    // Makes every direct child a top-level object at its world position and rotation.
    void detachChildren();

    // Components. add<T> runs no step; the engine runs creation and start steps at their time.
    template <class T, class... Args>
    T& add(Args&&... args);
    // The first component of type T (or derived from it) on this object, enabled or not.
    template <class T>
    T* get() const;
    // The first component of type T on this object; throws MissingReference naming the object and
    // the class when there is none (a fault of the scene content).
    template <class T>
    T& require() const;
    // The first component of type T on this object or its descendants, depth first; descendants
    // that are switched off are skipped unless includeInactive.
    template <class T>
    T* getInChildren(bool includeInactive = false) const;
    // The first component whose class name is `className`.
    Component* getByClassName(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    struct WorldTransform {
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
        // At the origin, unturned and unscaled to the bit: a child's values pass through unchanged.
        bool plain = true;
    };
    void attach(std::unique_ptr<Component> component, std::string_view className, std::size_t type);
    // The world transform, worked out from the parent's when it is stale.
    const WorldTransform& world() const { return worldStale_ ? workOutWorld() : world_; }
    const WorldTransform& workOutWorld() const;
    // After setPosition or setRotation changed one part of a kept world transform: whether it is
    // plain again, and everything under it stale (its own transform is up to date).
    void keptWorldMoved();
    // Drops the kept world transforms under this object, when any may be kept.
    void markChildrenStale();
    // Drops the kept world transform of this object and everything under it. A stale object's
    // children are stale too (a world transform is only worked out after its parent's), so the
    // walk stops at the first one already stale.
    void markWorldStale();
    // activeInHierarchy, kept like the world transform: worked out from the parent's and dropped,
    // for this object and everything under it, when a flag or a parent changes on the way up.
    bool workOutActive() const;
    void markActiveStale();

    Scene& scene_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroying_ = false;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable WorldTransform world_;
    mutable bool worldStale_ = true;
    // Whether an object right under this one may keep a world transform: false once all of them
    // were dropped, until one is worked out again (a prey's parts mostly never are, headless).
    mutable bool freshBelow_ = false;
    enum ActiveAbove : signed char { kUnknown = -1, kOff = 0, kOn = 1 };
    mutable ActiveAbove activeAbove_ = kUnknown;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), T::kClassName, componentType<T>());
    return ref;
}

namespace detail {
// Whether component `c` is a T: of class T or of a class derived from it. get<T> runs many times a
// frame, and a dynamic_cast that fails walks the class's bases comparing type names, so each
// class's answer is worked out once and kept by its componentType.
// By class: 0 not asked yet, 1 a T, -1 not a T. A variable of its own rather than a static in
// isA, so that reading it needs no check of whether it has been set up.
template <class T>
inline std::vector<signed char> knownAsA;

template <class T>
bool isAWorkedOut(const Component& c) {
    std::vector<signed char>& known = knownAsA<T>;
    const std::size_t type = c.classType();
    if (type >= known.size()) known.resize(type + 1, 0);
    known[type] = dynamic_cast<const T*>(&c) ? 1 : -1;
    return known[type] > 0;
}

template <class T>
bool isA(const Component& c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return true;  // every component is a Component
    } else {
        const std::vector<signed char>& known = knownAsA<T>;
        const std::size_t type = c.classType();
        if (type < known.size() && known[type] != 0) return known[type] > 0;
        return isAWorkedOut<T>(c);
    }
}
}  // namespace detail

template <class T>
T* SceneObject::get() const {
    if constexpr (std::is_base_of_v<Component, T>) {
        for (const auto& c : components_)
            if (detail::isA<T>(*c)) return static_cast<T*>(c.get());
    } else {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T& SceneObject::require() const {
    if (T* t = get<T>()) return *t;
    throw MissingReference(describe() + " has no " + std::string(T::kClassName));
}

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
    if (T* t = get<T>()) return t;
    for (SceneObject* child : children_) {
        if (!includeInactive && !child->activeSelf()) continue;
        if (T* t = child->getInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

inline bool Component::activeAndEnabled() const {
    return enabled_ && object().activeInHierarchy();
}

}  // namespace prowl
