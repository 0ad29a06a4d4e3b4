#pragma once
// MainMenu: the controller of the menu scene.
// (Being built: the front-end engineer completes this class.)

#include <string_view>

#include "platform/engine/Behaviour.h"

namespace prowl::game {

class MainMenu : public Behaviour {
public:
    static constexpr std::string_view kClassName = "MainMenu";
    // The mode: the lion chosen in the menu, 0..3. Survives every scene load; never stored.
    static inline int selectLiontexture = 0;
};

}  // namespace prowl::game
