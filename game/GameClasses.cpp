#include "game/GameClasses.h"

#include "game/frontend/FrontendClasses.h"
#include "game/levelplay/LevelplayClasses.h"
#include "game/lion/LionClasses.h"
#include "game/prey/PreyClasses.h"

namespace prowl::game {

void registerGameClasses(ClassRegistry& classes) {
    registerLevelplayClasses(classes);
    registerLionClasses(classes);
    registerPreyClasses(classes);
    registerFrontendClasses(classes);
}

void resetGameStatics() {
    resetLevelplayStatics();
    resetPreyStatics();
    resetFrontendStatics();
}

}  // namespace prowl::game
