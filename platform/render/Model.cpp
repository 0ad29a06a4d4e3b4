/*
 * Finds joints by a linear scan, where the first of two equal names wins, and gathers rest poses
 * through ModelJoint::rest().
 */
#include "platform/render/Model.h"

namespace prowl {

int Model::jointIndex(std::string_view name) const {
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<JointPose> Model::restPose() const {
    std::vector<JointPose> pose;
    pose.reserve(joints.size());
    for (const ModelJoint& joint : joints) pose.push_back(joint.rest());
    return pose;
}

}  // namespace prowl
