#pragma once
// Registration of this subsystem's classes by name.

#include "platform/engine/Reflection.h"

namespace prowl::game {
void registerPreyClasses(ClassRegistry& classes);
}  // namespace prowl::game
