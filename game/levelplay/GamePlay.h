#pragma once
// GamePlay: the controller of one level scene, on the UI camera object.
// (Being built: the level-play engineer completes this class.)

#include <string_view>

#include "platform/engine/Behaviour.h"

namespace prowl::game {

class GamePlay : public Behaviour {
public:
    static constexpr std::string_view kClassName = "GamePlay";

    // Hunger: 10 is a full bar, below 0 is starvation. One value for the whole process.
    static inline float palyerhealth = 10.0f;

    int TotalEnmyes = 0;

    // One prey caught: the counter goes down by one and shows the new value.
    void EnemyDeadDecrement();
};

}  // namespace prowl::game
