#include "game/lion/LionClasses.h"

namespace prowl::game {
void registerLionClasses(ClassRegistry&) {}
}  // namespace prowl::game
