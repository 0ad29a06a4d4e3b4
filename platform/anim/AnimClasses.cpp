/*
 * Registers both animation components; Animator's controller goes through a setter, while
 * Animation's fields are bound as plain members.
 */
#include "platform/anim/AnimClasses.h"

#include "platform/anim/Animation.h"

namespace prowl {

void registerAnimClasses(ClassRegistry& classes) {
    classes.add<Animation>().field("clips", &Animation::clips).field("autoPlay", &Animation::autoPlay);
    classes.add<Animator>().setter("controller", &Animator::setInitialController);
}

}  // namespace prowl
