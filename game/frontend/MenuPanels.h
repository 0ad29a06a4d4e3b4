#pragma once
// The menu scene's panels and the arrangements of them that its controllers share. A panel is
// found by its exact object name at every use and shown or hidden only through its alpha (1 shown,
// 0 hidden); the panel objects stay switched on. Every arrangement sets the seven menu panels in
// one fixed order, each on its own: a missing panel is written to the log once and the arrangement
// goes on with the next one.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/engine/Behaviour.h"

namespace prowl::game {

// The screens of the menu, one per menu panel, in the order every arrangement sets the panels.
enum class MenuScreen {
    MainMenu,
    LionSelection,
    LevelSelectionMode0,
    LevelSelectionMode1,
    LevelSelectionMode2,
    LevelSelectionMode3,
    Loading,
    None,  // every menu panel hidden
};

// The object names of the seven menu panels, indexed by MenuScreen.
inline constexpr std::array<std::string_view, 7> kMenuPanelNames = {
    "MainMenuPanel",
    "LineSelectionPanel",
    "LevelSelectionPanelMOde1",
    "LevelSelectionPanelMode2",
    "LevelSelectionPanelMOde3",
    "LevelSelectionPanelMOde4",
    "LoadingPanel",
};
// The object name of the menu panel of `screen` (not None).
constexpr std::string_view menuPanelName(MenuScreen screen) {
    return kMenuPanelNames[static_cast<std::size_t>(screen)];
}
// The consent panel, set after the menu panels.
inline constexpr std::string_view kConsentPanelName = "gdprscene";

// The level-selection screen of mode 0..3.
constexpr MenuScreen levelSelectionOf(int mode) {
    return static_cast<MenuScreen>(static_cast<int>(MenuScreen::LevelSelectionMode0) + mode);
}

// Sets the seven menu panels in order: the panel of `screen` to alpha 1, every other one to 0.
void showMenuScreen(Behaviour& owner, MenuScreen screen);
// "Consent shown": every menu panel hidden, then the consent panel shown.
void showConsent(Behaviour& owner);
// "Main menu shown": the main menu panel alone, then the consent panel hidden.
void showMainMenu(Behaviour& owner);
// The arrangement the menu scene starts with, from the stored consent answer: not answered (0)
// shows the consent panel, answered (1) the main menu. Any other value is none the game writes, so
// the panels stay as the scene content has them.
void arrangeStartPanels(Behaviour& owner);

}  // namespace prowl::game
