/*
 * Passes class registration on to the four subsystems and puts the process-wide play values back
 * to their start, which a second world in the same process would otherwise inherit from the first.
 */
#include "game/GameClasses.h"

#include "game/frontend/FrontendClasses.h"
#include "game/levelplay/LevelplayClasses.h"
#include "game/lion/LionClasses.h"
#include "game/prey/PreyClasses.h"
#include "game/shared/ProcessValues.h"

namespace prowl::game {

void registerGameClasses(ClassRegistry& classes) {
    registerLevelplayClasses(classes);
    registerLionClasses(classes);
    registerPreyClasses(classes);
    registerFrontendClasses(classes);
}

void resetGameStatics() {
    shared::selectLiontexture = 0;
    shared::palyerhealth = kFullHunger;
    shared::CaughtEnemy = false;
}

}  // namespace prowl::game
