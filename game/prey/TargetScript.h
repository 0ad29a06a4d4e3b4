#pragma once
// TargetScript: the capture handler on each prey.
// (Being built: the prey engineer completes this class.)

#include <string_view>

#include "platform/engine/Behaviour.h"

namespace prowl::game {

class TargetScript : public Behaviour {
public:
    static constexpr std::string_view kClassName = "TargetScript";
    // The prey-caught flag: raised at every capture, lowered only by the lion's end of bite.
    static inline bool CaughtEnemy = false;
};

}  // namespace prowl::game
