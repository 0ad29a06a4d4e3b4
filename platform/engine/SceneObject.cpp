#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/engine/Scene.h"

namespace prowl {
namespace {

// A group object above others (the prey under "Prey") mostly stands at the origin unturned and
// unscaled: bit for bit, (+0, +0, +0), (1, +0, +0, +0) and (1, 1, 1). Through such a parent the
// sums below leave a child's values as they are, and skipping them changes no bit.
bool bitsAre(float v, std::uint32_t bits) {
    std::uint32_t held = 0;
    std::memcpy(&held, &v, sizeof held);  // the browser build's library has no std::bit_cast
    return held == bits;
}
constexpr std::uint32_t kPlusZero = 0u, kOne = 0x3f800000u;
bool noTurn(const Quat& q) {
    return bitsAre(q.w, kOne) && bitsAre(q.x, kPlusZero) && bitsAre(q.y, kPlusZero) &&
           bitsAre(q.z, kPlusZero);
}
bool leavesAsItIs(Vec3 position, const Quat& rotation, Vec3 scale) {
    return bitsAre(position.x, kPlusZero) && bitsAre(position.y, kPlusZero) &&
           bitsAre(position.z, kPlusZero) && noTurn(rotation) && bitsAre(scale.x, kOne) &&
           bitsAre(scale.y, kOne) && bitsAre(scale.z, kOne);
}
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// The inverse of a parent's rotation; of no turn, what glm::inverse gives it, without its divisions.
Quat undoing(const Quat& q) {
    return noTurn(q) ? Quat{1.0f, -0.0f, -0.0f, -0.0f} : glm::inverse(q);
}

}  // namespace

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
        if (above.plain && finite(localPosition_))
            // A zero comes out as +0 there, as adding the origin's +0 makes it.
            world_ = {localPosition_ + Vec3(0.0f), above.rotation * localRotation_, localScale_};
        else
            world_ = {above.position + above.rotation * (above.scale * localPosition_),
                      above.rotation * localRotation_, above.scale * localScale_};
    }
    world_.plain = leavesAsItIs(world_.position, world_.rotation, world_.scale);
    worldStale_ = false;
    if (parent_) parent_->freshBelow_ = true;
    return world_;
}

void SceneObject::markChildrenStale() {
    if (!freshBelow_) return;
    freshBelow_ = false;
    for (SceneObject* child : children_) child->markWorldStale();
}

void SceneObject::markWorldStale() {
    if (worldStale_) return;
    worldStale_ = true;
    markChildrenStale();
}

void SceneObject::keptWorldMoved() {
    world_.plain = leavesAsItIs(world_.position, world_.rotation, world_.scale);
    markChildrenStale();
}

// Both setters keep a world transform that is up to date, changing only the part they set with
// workOutWorld's own sums, so the reads that follow (the ground step's, the contacts') find it
// ready; a stale one stays stale and is worked out at its next read.
void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        if (worldStale_) return;
        world_.position = localPosition_;
        keptWorldMoved();
        return;
    }
    const WorldTransform& above = parent_->world();
    // Through a parent that leaves values as they are, a point with no zero and nothing infinite
    // in it is its own local position (a zero's sign would depend on the other coordinates).
    if (above.plain && finite(world) && world.x != 0.0f && world.y != 0.0f && world.z != 0.0f) {
        localPosition_ = world;
        if (worldStale_) return;
        // What workOutWorld makes of it: the point plus the origin's +0, which leaves a point with
        // no zero as it is.
        world_.position = world;
        keptWorldMoved();
        return;
    }
    const Vec3 scale = above.scale;
    const Vec3 local = undoing(above.rotation) * (world - above.position);
    localPosition_ = {scale.x != 0 ? local.x / scale.x : 0.0f, scale.y != 0 ? local.y / scale.y : 0.0f,
                      scale.z != 0 ? local.z / scale.z : 0.0f};
    if (worldStale_) return;
    // The position only: the rotation does not depend on it, nor the scale on the branch taken
    // (under a plain parent, 1 x the local scale is the local scale to the bit).
    world_.position = above.plain && finite(localPosition_)
                          ? localPosition_ + Vec3(0.0f)
                          : above.position + above.rotation * (above.scale * localPosition_);
    keptWorldMoved();
}

void SceneObject::setRotation(Quat world) {
    if (!parent_) {
        localRotation_ = world;
        if (worldStale_) return;
        world_.rotation = localRotation_;
        keptWorldMoved();
        return;
    }
    const WorldTransform& above = parent_->world();
    localRotation_ = glm::normalize(undoing(above.rotation) * world);
    if (worldStale_) return;
    world_.rotation = above.rotation * localRotation_;
    keptWorldMoved();
}

void SceneObject::lookAt(Vec3 point, Vec3 up) {
    const Vec3 direction = point - position();
    if (glm::length(direction) < 1e-6f) return;  // looking at itself leaves the rotation alone
    setRotation(lookRotation(direction, up));
}

// Swings the position about the point and turns the object by the same amount: 180 degrees about
// the y axis through the origin takes (1, 0, 0) to (-1, 0, 0). The axis must not be zero, as it is
// normalized.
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

// Each setParent call erases the child from children_, so the loop takes the front until none is
// left rather than iterating over a changing list.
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
    ++Component::switches_;
    // All or nothing: should an allocation fail on the way, the component goes (leaving the
    // registry as it does) and no list of the object or the scene keeps a pointer to it.
    makeRoomForOne(components_);
    if (registry()) registry()->add(*component);
    scene_.registerComponent(*component, type);
    components_.push_back(std::move(component));
}

}  // namespace prowl
