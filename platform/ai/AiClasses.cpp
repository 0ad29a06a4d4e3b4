/*
 * Registers AIRig and ties its tuning fields to content names spelled like the members, which
 * content has to match.
 */
#include "platform/ai/AiClasses.h"

#include "platform/ai/AIRig.h"

namespace prowl {

void registerAiClasses(ClassRegistry& classes) {
    classes.add<AIRig>()
        .field("walkSpeed", &AIRig::walkSpeed)
        .field("runSpeed", &AIRig::runSpeed)
        .field("alertDistance", &AIRig::alertDistance)
        .field("calmDistance", &AIRig::calmDistance)
        .field("turnRate", &AIRig::turnRate);
}

}  // namespace prowl
