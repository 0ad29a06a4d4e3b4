/*
 * Answers the consent buttons by storing at most one value, 1 for accepted, and leaves every
 * change of panel to the shared arrangements; arrangeStartPanels reads the same key when the scene
 * next starts.
 */
#include "game/frontend/HEYZAPCALL.h"

#include <prowl/BuildSettings.h>

#include "game/frontend/MenuPanels.h"
#include "game/shared/ProgressKeys.h"
#include "platform/engine/Engine.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/IntStore.h"

namespace prowl::game {

void HEYZAPCALL::onStart() {
    arrangeStartPanels(*this);
}

void HEYZAPCALL::IACCEPT() {
    IntStore& store = engine().service<IntStore>();
    store.set(kConsentKey, 1);
    store.flush();
    showMainMenu(*this);
}

void HEYZAPCALL::RejectGdpr() {
    showConsent(*this);
}

void HEYZAPCALL::yesfromrejectiongdp() {
    showConsent(*this);
}

void HEYZAPCALL::nofromrejectiongdp() {
    showMainMenu(*this);
}

void HEYZAPCALL::PRIVACYPOLICY() {
    engine().service<LinkOpener>().open(settings::kPanelPrivacyPolicyLink);
}

}  // namespace prowl::game
