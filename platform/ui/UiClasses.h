#pragma once
// Registers the UI components with their content fields.

#include "platform/engine/Reflection.h"

namespace prowl {
void registerUiClasses(ClassRegistry& classes);
}
