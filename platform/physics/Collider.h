#pragma once
// Collider: the volume of a scene object for trigger contacts. Its shape sits at `center` in the
// object's local space and turns and scales with the object:
//   sphere   radius x the largest of the object's scales;
//   box      size (full extents along the local axes) x the object's scale, per axis;
//   capsule  along the local y axis; height is end to end, caps included; radius x the larger of
//            the x and z scales, height x the y scale (a capsule shorter than its width is a sphere).
// The contact system (ContactSystem.h) reports pairs that start and stop overlapping when at least
// one of the two is a trigger. Content: {"class": "Collider", "shape": "box", "center": [0, 0.8, 0],
// "size": [1, 1.2, 1.6], "isTrigger": true}.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Shape.h"

namespace prowl {

struct ColliderDef {
    ShapeKind shape = ShapeKind::Sphere;
    Vec3 center{0.0f};  // local to the object
    float radius = 0.5f;
    Vec3 size{1.0f};
    float height = 2.0f;
    bool isTrigger = false;
};

class Collider : public Component {
  public:
    static constexpr std::string_view kClassName = "Collider";

    Collider() = default;
    // Throws std::invalid_argument for a size that is negative or not finite.
    explicit Collider(const ColliderDef& def) { setDef(def); }

    const ColliderDef& def() const { return def_; }
    void setDef(const ColliderDef& def);
    bool isTrigger() const { return def_.isTrigger; }

    // Content setters; each throws std::invalid_argument naming the field for a bad value.
    void setShapeName(const std::string& name);  // "sphere", "box" or "capsule"
    void setCenter(Vec3 center);
    void setRadius(float radius);
    void setSize(Vec3 size);
    void setHeight(float height);
    void setIsTrigger(bool trigger) { def_.isTrigger = trigger; }

    // The volume where the object stands now.
    WorldShape worldShape() const;
    // worldShape().bounds(), to the bit, with what the object's rotation and scale give kept while
    // they and the collider's own values stay (the contact step asks for every collider's on
    // every frame; a prey going straight on keeps its rotation).
    Bounds worldBounds() const;

  private:
    // The shape round `centre` of an object turned by `rotation`, of scale `lossyScale`.
    WorldShape shapeAround(Vec3 centre, Quat rotation, Vec3 lossyScale) const;
    // Where the shape's centre is from the object's origin.
    Vec3 centreOffset(Quat rotation, Vec3 lossyScale) const { return rotation * (lossyScale * def_.center); }

    ColliderDef def_;
    struct Kept {
        bool known = false;  // dropped by every change of def_
        Quat rotation{1, 0, 0, 0};
        Vec3 lossyScale{1.0f};
        Vec3 offset{0.0f};
        WorldShape shape;  // round the origin
        Vec3 spread{0.0f};
    };
    mutable Kept kept_;
};

}  // namespace prowl
