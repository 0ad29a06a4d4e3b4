/*
 * Turns a trigger contact into a single capture, then leaves the limp body to a delayed callback
 * and the count to the PreyCounter on the UI camera object.
 */
#include "game/prey/TargetScript.h"

#include "game/shared/PreyCounter.h"
#include "game/shared/SceneNames.h"
#include "platform/engine/Engine.h"

namespace prowl::game {

void TargetScript::onTriggerEnter(SceneObject& other) {
    if (!object().hasTag(kEnemyTag) || !other.hasTag(kPlayerTag) || caught_) return;
    // Raised before the other steps, so a later contact returns at the check above while the prey
    // waits out kRemoveDelay.
    caught_ = true;
    AIOwn->setActive(false);
    scene().destroy(object(), kRemoveDelay);
    WaitForInstainateTargetRagdoll();
    CaughtEnemy = true;
    countOffAtLevel();
    engine().log().write(" Enemy Caught");
}

void TargetScript::WaitForInstainateTargetRagdoll() {
    // The callback reads the prey's pose through object(), so kRagdollDelay (0.5) must stay below
    // kRemoveDelay (1.0).
    startOnce("WaitForInstainateTargetRagdoll", kRagdollDelay, [this] {
        SceneObject& body = scene().instantiate(*TargetRagdoll, object().position(), object().rotation());
        scene().destroy(body, kRagdollLifetime);
    });
}

void TargetScript::countOffAtLevel() {
    SceneObject* uiCamera = scene().find(UiCameraObjectName);
    if (!uiCamera)
        throw MissingReference("no active object named '" + std::string(UiCameraObjectName) +
                               "' holds the GamePlay");
    uiCamera->require<PreyCounter>().EnemyDeadDecrement();
}

}  // namespace prowl::game
