#pragma once
// Registers the AI components with their content fields.

#include "platform/engine/Reflection.h"

namespace prowl {
void registerAiClasses(ClassRegistry& classes);
}
