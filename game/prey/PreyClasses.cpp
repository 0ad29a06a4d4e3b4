#include "game/prey/PreyClasses.h"

#include "game/prey/TargetScript.h"

namespace prowl::game {
void registerPreyClasses(ClassRegistry& classes) { classes.add<TargetScript>(); }
void resetPreyStatics() { TargetScript::CaughtEnemy = false; }
}  // namespace prowl::game
