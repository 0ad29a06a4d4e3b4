#pragma once
// Registers the animation components with their content fields.

#include "platform/engine/Reflection.h"

namespace prowl {
void registerAnimClasses(ClassRegistry& classes);
}
