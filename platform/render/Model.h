#pragma once
// A model built from primitives hung on named joints. Content "model:lion/male"
// (content/models/lion/male.json) lists the material slots, the joints (a hierarchy, each with a
// rest position and rotation) and the parts (a primitive on a joint, with its size, offset,
// rotation and material slot). Clips animate the joints by name.
//
// Model space: metres, y up, the model faces +z, its origin on the ground under its middle.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"

namespace prowl {

// The primitives fit the unit box [-0.5, 0.5]^3 before a part's size scales them: a box of side
// 1, a sphere of diameter 1, a capsule 1 tall and 1 across (its ends stay round under any size),
// a cylinder 1 tall and 1 across, a cone with its base at y = -0.5 and its tip at y = +0.5.
enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone };

// A joint's place in its parent joint (or in the model, for a root): where it is and how it turns.
struct JointPose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
};

struct ModelJoint {
    std::string name;     // what clips name it by ("head", "legFL")
    int parent = -1;      // index of the parent joint, always lower than this joint's; -1 for a root
    Vec3 position{0.0f};  // rest position in the parent joint, metres
    Vec3 rotation{0.0f};  // rest rotation in the parent joint, Euler degrees (see fromEuler)

    // The rest pose. Every animated joint starts each frame from it, so its turn is kept, worked
    // out again only when `rotation` has changed since.
    JointPose rest() const {
        if (rotation != cachedEuler) {
            cachedEuler = rotation;
            cachedTurn = fromEuler(rotation);
        }
        return {position, cachedTurn};
    }

    // The turn rest() last worked out and the Euler angles it is of (no rotation at first).
    mutable Vec3 cachedEuler{0.0f};
    mutable Quat cachedTurn{1, 0, 0, 0};
};

struct ModelPart {
    int joint = 0;  // index of the joint it moves with
    Primitive shape = Primitive::Box;
    Vec3 size{1.0f};            // extent along the part's own x, y and z, metres
    Vec3 offset{0.0f};          // its centre in the joint, metres
    Quat rotation{1, 0, 0, 0};  // its turn in the joint (content gives Euler degrees)
    int materialSlot = 0;       // index into the model's slots and a renderer's materials
};

class Model : public Asset {
  public:
    static constexpr std::string_view kAssetKind = "model";
    std::vector<ModelJoint> joints;  // parents before their children
    std::vector<ModelPart> parts;
    std::vector<std::string> materialSlots;  // slot names ("skin", "mane"), in the order of a
                                             // ModelRenderer's materials

    // Index of the joint named `name`, -1 when there is none.
    int jointIndex(std::string_view name) const;
    // Every joint in its rest pose, in joint order.
    std::vector<JointPose> restPose() const;
};

}  // namespace prowl
