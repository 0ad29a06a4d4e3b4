#pragma once
// A model built from primitives hung on named joints. Content "model:lion/male" lists the joints
// (a hierarchy, each with a rest position and rotation) and the parts (a primitive on a joint,
// with its size, offset, rotation and material slot). Clips animate the joints by name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"

namespace prowl {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone };

struct ModelJoint {
    std::string name;
    int parent = -1;  // index of the parent joint, -1 for the model's root
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // Euler degrees
};

struct ModelPart {
    int joint = 0;
    Primitive shape = Primitive::Box;
    Vec3 size{1.0f};
    Vec3 offset{0.0f};
    Quat rotation{1, 0, 0, 0};
    int materialSlot = 0;
};

class Model : public Asset {
public:
    static constexpr std::string_view kAssetKind = "model";
    std::vector<ModelJoint> joints;
    std::vector<ModelPart> parts;
    std::vector<std::string> materialSlots;  // slot names, for the renderer's material list

    // Index of the joint named `name`, -1 when there is none.
    int jointIndex(std::string_view name) const;
};

}  // namespace prowl
