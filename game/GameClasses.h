#pragma once
// Registers the game's behaviour classes by name, with their fields and handlers, for the content.

#include "platform/engine/Reflection.h"

namespace prowl::game {

void registerGameClasses(ClassRegistry& classes);
// Puts the process-wide values (mode, hunger, prey-caught flag) back to their start values.
void resetGameStatics();

}  // namespace prowl::game
