#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/Scene.h"

namespace prowl {

SceneObject::SceneObject(Scene& scene, std::string name, std::string tag)
    : scene_(scene), name_(std::move(name)), tag_(std::move(tag)) {}

// Each component and the object leave the registry in their own destructors (Entity).
SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string name) {
    name_ = std::move(name);
    scene_.noteChange();
}

void SceneObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    scene_.noteChange();
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::workOutActive() const {
    const bool on = active_ && (!parent_ || parent_->activeInHierarchy());
    activeAbove_ = on ? kOn : kOff;
    return on;
}

void SceneObject::markActiveStale() {
    // An object is only worked out after its parent, so under an unknown one all are unknown.
    if (activeAbove_ == kUnknown) return;
    activeAbove_ = kUnknown;
    for (SceneObject* child : children_) child->markActiveStale();
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    markActiveStale();
    scene_.noteChange();
    if (active && activeInHierarchy()) scene_.runCreates(*this);
}

const SceneObject::WorldTransform& SceneObject::workOutWorld() const {
    if (!parent_) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        const WorldTransform& above = parent_->world();
        world_ = {above.position + above.rotation * (above.scale * localPosition_),
                  above.rotation * localRotation_, above.scale * localScale_};
    }
    worldStale_ = false;
    return world_;
}

void SceneObject::markWorldStale() {
    if (worldStale_) return;
    worldStale_ = true;
    for (SceneObject* child : children_) child->markWorldStale();
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    const Vec3 scale = parent_->lossyScale();
    const Vec3 local = glm::inverse(parent_->rotation()) * (world - parent_->position());
    setLocalPosition({scale.x != 0 ? local.x / scale.x : 0.0f, scale.y != 0 ? local.y / scale.y : 0.0f,
                      scale.z != 0 ? local.z / scale.z : 0.0f});
}

void SceneObject::setRotation(Quat world) {
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

void SceneObject::lookAt(Vec3 point, Vec3 up) {
    const Vec3 direction = point - position();
    if (glm::length(direction) < 1e-6f) return;  // looking at itself leaves the rotation alone
    setRotation(lookRotation(direction, up));
}

void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = angleAxis(degrees, glm::normalize(axis));
    setPosition(point + turn * (position() - point));
    setRotation(glm::normalize(turn * rotation()));
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    assert((!parent || &parent->scene_ == &scene_) && "a parent is in the same scene");
    if (parent == parent_) return;
    for (const SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // a loop in the hierarchy is refused
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    if (parent) makeRoomForOne(parent->children_);  // nothing changes should that fail
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    markWorldStale();
    markActiveStale();
    scene_.noteChange();
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
    }
}

void SceneObject::detachChildren() {
    while (!children_.empty()) children_.front()->setParent(nullptr, true);
}

Component* SceneObject::getByClassName(std::string_view className) const {
    for (const auto& c : components_)
        if (c->className() == className) return c.get();
    return nullptr;
}

void SceneObject::attach(std::unique_ptr<Component> component, std::string_view className, std::size_t type) {
    component->object_ = this;
    component->className_ = className;
    component->classType_ = type;
    // All or nothing: should an allocation fail on the way, the component goes (leaving the
    // registry as it does) and no list of the object or the scene keeps a pointer to it.
    makeRoomForOne(components_);
    if (registry()) registry()->add(*component);
    scene_.registerComponent(*component, type);
    components_.push_back(std::move(component));
}

}  // namespace prowl
