/*
 * Carries out the shared panel arrangements by writing alphas through one guarded helper. A change
 * of screen rewrites all seven menu panels instead of hiding the last one, so no record of the
 * current screen is needed.
 */
#include "game/frontend/MenuPanels.h"

#include "game/frontend/ContentGuards.h"
#include "game/shared/ProgressKeys.h"
#include "platform/store/IntStore.h"
#include "platform/ui/Panel.h"

namespace prowl::game {
namespace {

void setPanel(Behaviour& owner, std::string_view name, float alpha) {
    guardedPiece(owner, "panels", [&] { setPanelAlpha(owner.scene(), name, alpha); });
}

}  // namespace

void showMenuScreen(Behaviour& owner, MenuScreen screen) {
    // None has the value 7, one past the last index, so it matches no panel and all of them get 0.
    for (std::size_t i = 0; i < kMenuPanelNames.size(); ++i)
        setPanel(owner, kMenuPanelNames[i], i == static_cast<std::size_t>(screen) ? 1.0f : 0.0f);
}

void showConsent(Behaviour& owner) {
    showMenuScreen(owner, MenuScreen::None);
    setPanel(owner, kConsentPanelName, 1.0f);
}

void showMainMenu(Behaviour& owner) {
    showMenuScreen(owner, MenuScreen::MainMenu);
    setPanel(owner, kConsentPanelName, 0.0f);
}

void arrangeStartPanels(Behaviour& owner) {
    const int answer = owner.engine().service<IntStore>().get(kConsentKey);
    if (answer == 0) showConsent(owner);
    if (answer == 1) showMainMenu(owner);
}

}  // namespace prowl::game
