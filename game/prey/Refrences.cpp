/*
 * Fills three waypoint lists from the children of three parent objects, once at creation, through
 * one shared helper that needs the field's name only for its log line.
 */
#include "game/prey/Refrences.h"

#include "game/shared/SceneNames.h"
#include "platform/engine/Engine.h"

namespace prowl::game {

void Refrences::onCreate() {
    Player = scene().findWithTag(kPlayerTag);
    buildSet(RunningPointsParent, RunningPoints, "RunningPointsParent");
    buildSet(AnimalRunningPointsParent, AnimalRunningPoints, "AnimalRunningPointsParent");
    buildSet(JetSkiMovePointsParent, JetSkiMovePoints, "JetSkiMovePointsParent");
}

void Refrences::buildSet(const Ref<SceneObject>& parentRef, RefList<SceneObject>& set,
                         std::string_view parentField) {
    set.clear();
    SceneObject* parent = parentRef.get();
    if (!parent) {
        engine().log().write(describe() + ": " + std::string(parentField) +
                             " is not set; its waypoint set is empty");
        return;
    }
    // References are taken before detachChildren runs, because afterwards the parent has no
    // children left to list.
    for (SceneObject* child : parent->children()) set.push_back(Ref<SceneObject>(*child));
    parent->detachChildren();
}

}  // namespace prowl::game
