#pragma once
// Registration of this subsystem's classes by name.

#include "platform/engine/Reflection.h"

namespace prowl::game {
void registerFrontendClasses(ClassRegistry& classes);
}  // namespace prowl::game
