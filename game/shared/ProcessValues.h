#pragma once
// The game's three process-wide values. They outlive every scene: a scene load never resets them,
// and tests set them explicitly. The classes that own them by name (MainMenu::selectLiontexture,
// GamePlay::palyerhealth, TargetScript::CaughtEnemy) refer to these, so the game folders share
// them through this file instead of including each other.

namespace prowl::game {

// Hunger of a full bar; each level starts with it.
inline constexpr float kFullHunger = 10.0f;

namespace shared {

// The mode: the lion chosen in the menu, 0..3. Never stored.
inline int selectLiontexture = 0;
// Hunger: kFullHunger is a full bar, below 0 is starvation.
inline float palyerhealth = kFullHunger;
// The prey-caught flag: raised at every capture, lowered only by the lion's end of bite.
inline bool CaughtEnemy = false;

}  // namespace shared
}  // namespace prowl::game
