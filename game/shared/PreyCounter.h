#pragma once
// What a prey's capture handler needs of the level controller: counting one prey off. GamePlay is
// the one class that implements it; prey reach it through this interface so they need not know
// the level's rules.

#include <string_view>

#include "platform/engine/Behaviour.h"

namespace prowl::game {

class PreyCounter : public Behaviour {
  public:
    // The class the content must give the level's UI camera object, named in fault messages.
    static constexpr std::string_view kClassName = "GamePlay";

    // One prey caught: the counter goes down by one (no lower bound) and shows the new value.
    virtual void EnemyDeadDecrement() = 0;
};

}  // namespace prowl::game
