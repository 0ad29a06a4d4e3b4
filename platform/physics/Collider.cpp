/*
 * Validates a collider's dimensions as they are set and turns them, with the object's current
 * transform, into a world shape or bounding box. Each setter here drops the kept result before it
 * writes def_, so the next worldBounds builds from the new values. worldShape computes afresh on
 * every call, while worldBounds reuses what depends on rotation and scale and adds the position
 * each time. Both go through shapeAround and centreOffset, which keeps their results in step.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/engine/SceneObject.h"

namespace prowl {
namespace {

// The finite test is needed beside the sign test: NaN < 0 is false, so NaN would pass the second
// alone.
float checkedLength(float value, const char* field) {
    if (!std::isfinite(value) || value < 0.0f)
        throw std::invalid_argument(std::string("Collider.") + field +
                                    " must be a finite number of 0 or more, found " + std::to_string(value));
    return value;
}

Vec3 checkedFinite(Vec3 value, const char* field, bool nonNegative) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(value[i]) || (nonNegative && value[i] < 0.0f))
            throw std::invalid_argument(std::string("Collider.") + field + " must be finite" +
                                        (nonNegative ? " and 0 or more" : "") + ", found [" +
                                        std::to_string(value.x) + ", " + std::to_string(value.y) + ", " +
                                        std::to_string(value.z) + "]");
    return value;
}

// Compares bytes, not values: 0.0 and -0.0 count as different, which costs one rebuild but never
// returns a result that is off by a bit.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Collider::setDef(const ColliderDef& def) {
    kept_.known = false;
    // All fields are checked in a copy, so a throw on the last one leaves def_ wholly as it was.
    ColliderDef checked = def;
    checked.center = checkedFinite(def.center, "center", false);
    checked.radius = checkedLength(def.radius, "radius");
    checked.size = checkedFinite(def.size, "size", true);
    checked.height = checkedLength(def.height, "height");
    def_ = checked;
}

void Collider::setShapeName(const std::string& name) {
    kept_.known = false;
    if (name == "sphere")
        def_.shape = ShapeKind::Sphere;
    else if (name == "box")
        def_.shape = ShapeKind::Box;
    else if (name == "capsule")
        def_.shape = ShapeKind::Capsule;
    else
        throw std::invalid_argument("Collider.shape must be \"sphere\", \"box\" or \"capsule\", found \"" +
                                    name + "\"");
}

void Collider::setCenter(Vec3 center) {
    kept_.known = false;
    def_.center = checkedFinite(center, "center", false);
}
void Collider::setRadius(float radius) {
    kept_.known = false;
    def_.radius = checkedLength(radius, "radius");
}
void Collider::setSize(Vec3 size) {
    kept_.known = false;
    def_.size = checkedFinite(size, "size", true);
}
void Collider::setHeight(float height) {
    kept_.known = false;
    def_.height = checkedLength(height, "height");
}

WorldShape Collider::shapeAround(Vec3 centre, Quat rotation, Vec3 lossyScale) const {
    // A mirrored object has a negative scale; lengths need its magnitude. centreOffset keeps the
    // sign, so the centre is still mirrored.
    const Vec3 scale = glm::abs(lossyScale);
    switch (def_.shape) {
        case ShapeKind::Sphere:
            return WorldShape::sphere(centre, def_.radius * std::max({scale.x, scale.y, scale.z}));
        case ShapeKind::Box:
            // Half extents: size 2 at scale -3 gives 0.5 * 2 * 3 = 3.
            return WorldShape::box(centre, rotation, 0.5f * def_.size * scale);
        case ShapeKind::Capsule: {
            const float radius = def_.radius * std::max(scale.x, scale.z);
            // Half the height less one cap: height 2 and radius 0.5 at scale 1 leave 0.5. Height
            // 0.6 would give -0.2, held at 0, which makes a sphere.
            const float halfSegment = std::max(0.0f, 0.5f * def_.height * scale.y - radius);
            return WorldShape::capsule(centre, rotation, radius, halfSegment);
        }
    }
    return {};
}

WorldShape Collider::worldShape() const {
    const SceneObject& o = object();
    const Quat rotation = o.rotation();
    const Vec3 lossyScale = o.lossyScale();
    return shapeAround(o.position() + centreOffset(rotation, lossyScale), rotation, lossyScale);
}

Bounds Collider::worldBounds() const {
    const SceneObject& o = object();
    const Quat rotation = o.rotation();
    const Vec3 lossyScale = o.lossyScale();
    // Position is not compared, since the kept shape stands round the origin; an object that only
    // moves reuses it.
    if (!kept_.known || !sameBits(rotation, kept_.rotation) || !sameBits(lossyScale, kept_.lossyScale)) {
        kept_.known = false;  // until all of it is in place
        kept_.rotation = rotation;
        kept_.lossyScale = lossyScale;
        kept_.offset = centreOffset(rotation, lossyScale);
        kept_.shape = shapeAround(Vec3(0.0f), rotation, lossyScale);
        kept_.spread = kept_.shape.spread();
        kept_.known = true;
    }
    return kept_.shape.boundsAt(o.position() + kept_.offset, kept_.spread);
}

}  // namespace prowl
