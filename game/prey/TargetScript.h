#pragma once
// TargetScript: the capture handler on each prey (an object tagged "Enemy" with a trigger
// Collider). When an object tagged "Player" enters the prey's trigger, in one frame and in this
// order: the prey's AI object AIOwn is switched off, the prey's destruction is queued for 1.0 s,
// the limp-body sequence starts, the prey-caught flag goes up, the level's GamePlay (on the active
// object named UiCameraObjectName) counts one prey off, and " Enemy Caught" is logged. After 0.5 s
// the limp body TargetRagdoll is copied at the prey's pose of that moment and destroyed 5.0 s
// later. All waits are game time, so they stand still through a pause.
//
// A prey counts once: a second qualifying contact before the prey is gone (the lion's second
// collider, or the lion stepping out and back in) does nothing.

#include <string_view>

#include "game/shared/ProcessValues.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Template.h"

namespace prowl::game {

class TargetScript : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "TargetScript";
    // The prey-caught flag: raised at every capture, lowered only by the lion's end of bite.
    static inline bool& CaughtEnemy = shared::CaughtEnemy;

    // Seconds of game time from the catch to the limp body, and to the prey's removal.
    static constexpr float kRagdollDelay = 0.5f;
    static constexpr float kRemoveDelay = 1.0f;
    // Seconds the limp body stays.
    static constexpr float kRagdollLifetime = 5.0f;

    AssetRef<Template> TargetRagdoll;  // the limp body that replaces the prey
    Ref<SceneObject> AIOwn;            // the prey's AI object, switched off at the catch

    void onTriggerEnter(SceneObject& other) override;

  private:
    // Starts the timed sequence that puts the limp body in place.
    void WaitForInstainateTargetRagdoll();
    void countOffAtLevel();

    bool caught_ = false;
};

}  // namespace prowl::game
