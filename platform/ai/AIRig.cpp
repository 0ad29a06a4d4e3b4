/*
 * Resolves which object the rig moves and builds the limited tuning values that AiSystem passes to
 * AI::step.
 */
#include "platform/ai/AIRig.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace prowl {

SceneObject& AIRig::body() const {
    SceneObject* parent = object().parent();
    return parent ? *parent : object();
}

AiTuning AIRig::tuning() const {
    const float alert = std::max(0.0f, alertDistance);
    // An alertDistance of 12 with a calmDistance of 5 gives a calm distance of 12.
    return {std::max(0.0f, walkSpeed), std::max(0.0f, runSpeed), alert, std::max(alert, calmDistance),
            std::max(0.0f, turnRate)};
}

}  // namespace prowl
