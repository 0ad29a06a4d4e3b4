/*
 * Registers the waypoint registry, the two prey controllers, the capture script and the limp body
 * under their names. The controllers go through a shared helper, which adds the field they inherit
 * and hands back the builder, so that each can append the animation fields only it has.
 */
#include "game/prey/PreyClasses.h"

#include "game/prey/LimpBody.h"

#include "game/prey/RandomTargetSelection.h"
#include "game/prey/RandomTargetSelectionAnimal.h"
#include "game/prey/Refrences.h"
#include "game/prey/TargetScript.h"

namespace prowl::game {
namespace {

// The content fields both prey controllers share.
template <class Controller>
ClassBuilder<Controller> addPreyController(ClassRegistry& classes) {
    auto builder = classes.add<Controller>();
    // CheckPath is declared in PreyController, so the pointer's class is that base and the field's
    // type is given explicitly.
    builder.template field<bool>("CheckPath", &Controller::CheckPath);
    return builder;
}

}  // namespace

void registerPreyClasses(ClassRegistry& classes) {
    // The parents are fields for content to fill, while the three lists are registered apart
    // through ownMember. PreyController draws its destinations from RunningPoints, not from the
    // parents.
    classes.add<Refrences>()
        .field("RunningPointsParent", &Refrences::RunningPointsParent)
        .field("AnimalRunningPointsParent", &Refrences::AnimalRunningPointsParent)
        .field("JetSkiMovePointsParent", &Refrences::JetSkiMovePointsParent)
        .ownMember("RunningPoints", &Refrences::RunningPoints)
        .ownMember("AnimalRunningPoints", &Refrences::AnimalRunningPoints)
        .ownMember("JetSkiMovePoints", &Refrences::JetSkiMovePoints);
    addPreyController<RandomTargetSelection>(classes)
        .field("animator", &RandomTargetSelection::animator)
        .field("animatorcontrollerRun", &RandomTargetSelection::animatorcontrollerRun)
        .field("animatorcontrollerwalk", &RandomTargetSelection::animatorcontrollerwalk);
    addPreyController<RandomTargetSelectionAnimal>(classes)
        .field("Run", &RandomTargetSelectionAnimal::Run)
        .field("walk", &RandomTargetSelectionAnimal::walk);
    classes.add<TargetScript>()
        .field("TargetRagdoll", &TargetScript::TargetRagdoll)
        .field("AIOwn", &TargetScript::AIOwn);
    // This value also sets how near the lion a body must be to get moved: at the default it is 1.6
    // + 3.0 = 4.6 units, measured horizontally.
    classes.add<LimpBody>().field("clearance", &LimpBody::clearance);
}

}  // namespace prowl::game
