#pragma once
// Registers the physics components with their content fields.

#include "platform/engine/Reflection.h"

namespace prowl {
void registerPhysicsClasses(ClassRegistry& classes);
}
