#pragma once
// Names that bind the game's code to its scene content.

#include <string_view>

namespace prowl::game {

// The menu's index in the build list; the levels are 1 to 12.
inline constexpr int kMenuScene = 0;

// The level's UI camera object: it carries GamePlay and the level's audio source.
inline constexpr std::string_view UiCameraObjectName = "UICamera";
inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kEnemyTag = "Enemy";

}  // namespace prowl::game
