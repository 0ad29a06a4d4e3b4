/*
 * Keeps a prey roaming: a waypoint is drawn at random and written to the AI's memory, and the next
 * is drawn once the prey gets near it. The index of the current waypoint is what links the draw to
 * the arrival test after each frame. Moving the prey is left to the AI, and the look to the
 * derived class.
 */
#include "game/prey/PreyController.h"

#include <glm/geometric.hpp>

#include "game/shared/SceneNames.h"
#include "platform/engine/Engine.h"

namespace prowl::game {

void PreyController::onCreate() {
    Data = scene().findComponent<Refrences>();
    ai = object().getInChildren<AIRig>();
}

void PreyController::onStart() {
    reportMissingContent();
    // The first draw has to come before the first arrival test, which uses RandomNumber as an
    // index.
    GenerateRandomNumber();
}

void PreyController::reportMissingContent() {
    DevLog& log = engine().log();
    const RefList<SceneObject>* points = waypoints();
    if (!points)
        log.write(describe() + ": no active Refrences in the scene; the prey stands still");
    else if (points->empty())
        log.write(describe() + ": Refrences.RunningPoints is empty; the prey stands still");
    if (!ai) log.write(describe() + ": no AIRig on the prey or its active children; the prey stands still");
}

const RefList<SceneObject>* PreyController::waypoints() const {
    const Refrences* registry = Data.get();
    return registry ? &registry->RunningPoints : nullptr;
}

void PreyController::GenerateRandomNumber() {
    const RefList<SceneObject>* points = waypoints();
    const int count = points ? static_cast<int>(points->size()) : 0;
    // The draw may pick the waypoint the prey is already at; the next arrival test then simply
    // draws again. With 4 points the index runs from 0 to 3.
    RandomNumber = engine().random().range(count);
    if (count == 0) return;  // nowhere to send the prey (reported at start)
    if (AIRig* rig = ai.get())
        rig->ai().memory().setObject(kTargetItem, (*points)[static_cast<std::size_t>(RandomNumber)]);
}

void PreyController::onFrame() {
    const AIRig* rig = ai.get();
    const bool running = rig && rig->ai().fleeing();
    engine().log().write(running ? "run=true" : "run=false");
    showGait(running);
}

void PreyController::onAfterFrame() {
    const RefList<SceneObject>* points = waypoints();
    if (!points || points->empty()) return;
    // The index was drawn against the size of this same list, so it stays valid only while
    // RunningPoints does not shrink.
    const SceneObject& destination = (*points)[static_cast<std::size_t>(RandomNumber)].require();
    if (glm::distance(object().position(), destination.position()) < kArrivalDistance) GenerateRandomNumber();
}

void PreyController::onTriggerEnter(SceneObject& other) {
    if (other.hasTag(kPlayerTag)) DontRunChildTrigger = true;
}

void PreyController::onTriggerLeave(SceneObject& other) {
    if (other.hasTag(kPlayerTag)) DontRunChildTrigger = false;
}

}  // namespace prowl::game
