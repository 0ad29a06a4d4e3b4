#include "game/levelplay/LevelplayClasses.h"

#include "game/levelplay/GamePlay.h"

namespace prowl::game {

void GamePlay::EnemyDeadDecrement() { --TotalEnmyes; }

void registerLevelplayClasses(ClassRegistry& classes) { classes.add<GamePlay>(); }
void resetLevelplayStatics() { GamePlay::palyerhealth = 10.0f; }

}  // namespace prowl::game
