#pragma once
// PreyController: what RandomTargetSelection and RandomTargetSelectionAnimal share. A prey
// controller sends its prey from one random waypoint of the level's Refrences.RunningPoints to the
// next through its AI's memory item "TargetRun", and shows the AI's "run" item as a run or walk
// look on every frame (logging "run=true" or "run=false"). The two classes differ only in how they
// show that look (showGait).
//
// Steps:
//   creation     find the registry (the first active Refrences) and the AI rig (on the prey or
//                an active descendant);
//   start        report content the prey cannot roam without, then draw the first destination;
//   per frame    read "run" (false without a rig), log it, show the gait;
//   after frame  arrived (nearer than 5 units, height included) -> draw again;
//   trigger      DontRunChildTrigger follows whether an object tagged "Player" entered or left.
// Content the prey cannot roam without (no registry, no waypoints, no rig) is reported once per
// prey in its start step; the prey then stands still and nothing faults on later frames.

#include "game/prey/Refrences.h"
#include "platform/ai/AIRig.h"
#include "platform/engine/Behaviour.h"

namespace prowl::game {

class PreyController : public Behaviour {
  public:
    // A prey nearer than this to its destination has arrived, world units.
    static constexpr float kArrivalDistance = 5.0f;

    bool CheckPath = false;  // set in content, read by nothing
    bool DontRunChildTrigger = false;

    // Draws a destination uniformly from RunningPoints and writes it to the AI's "TargetRun".
    void GenerateRandomNumber();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onAfterFrame() override;
    void onTriggerEnter(SceneObject& other) override;
    void onTriggerLeave(SceneObject& other) override;

  protected:
    // Shows the run look (running) or the walk look; called on every frame.
    virtual void showGait(bool running) = 0;

  private:
    // The waypoints to roam between; nullptr when there is no registry.
    const RefList<SceneObject>* waypoints() const;
    void reportMissingContent();

    Ref<AIRig> ai;
    int RandomNumber = 0;
    Ref<Refrences> Data;
};

}  // namespace prowl::game
