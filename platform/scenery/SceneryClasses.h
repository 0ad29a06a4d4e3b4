#pragma once
// Registers the scenery components that level content places: Scatter (props over the ground).

#include "platform/engine/Reflection.h"

namespace prowl {

void registerSceneryClasses(ClassRegistry& classes);

}  // namespace prowl
