#pragma once
// Refrences: the level's registry of waypoint sets, one per level scene with prey.
//
// In its creation step it finds the lion and turns each of its three marker groups (the direct
// children of a parent object) into an ordered set: entry i is the parent's i-th child, switched on
// or off, and the children are then detached as top-level objects at the world pose they had.
// The sets are built in field order, each parent filled and emptied before the next is read, so a
// parent named twice gives an empty second set. A parent field left empty gives an empty set and
// one log line; the other sets are still built. The prey controllers read RunningPoints from their
// start step on; nothing writes the sets after the creation step.

#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

namespace prowl::game {

class Refrences : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "Refrences";

    Ref<SceneObject> Player;  // the first active object tagged "Player", empty if none
    Ref<SceneObject> RunningPointsParent;
    Ref<SceneObject> AnimalRunningPointsParent;
    Ref<SceneObject> JetSkiMovePointsParent;
    RefList<SceneObject> RunningPoints;        // the waypoints every prey roams between
    RefList<SceneObject> AnimalRunningPoints;  // filled, read by nothing
    RefList<SceneObject> JetSkiMovePoints;     // filled, read by nothing

    void onCreate() override;

  private:
    void buildSet(const Ref<SceneObject>& parent, RefList<SceneObject>& set, std::string_view parentField);
};

}  // namespace prowl::game
