#pragma once
// Registration of this subsystem's classes by name.

#include "platform/engine/Reflection.h"

namespace prowl::game {
void registerLevelplayClasses(ClassRegistry& classes);
}  // namespace prowl::game
