/*
 * Registers Minimap with player and range bound as plain fields.
 */
#include "platform/services/Minimap.h"

namespace prowl {

void registerServiceClasses(ClassRegistry& classes) {
    classes.add<Minimap>().field("player", &Minimap::player).field("range", &Minimap::range);
}

}  // namespace prowl
