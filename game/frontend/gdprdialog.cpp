/*
 * Shows or hides the consent dialog around one stored key: onStart reads it, and either answer
 * writes 1 to it and closes the dialog.
 */
#include "game/frontend/gdprdialog.h"

#include <prowl/BuildSettings.h>

#include "game/shared/ProgressKeys.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdService.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/IntStore.h"

namespace prowl::game {

void gdprdialog::onStart() {
    // Any other stored value leaves the object as the scene set it up; nothing is switched on at
    // start.
    if (engine().service<IntStore>().get(kConsentKey) == 1) gdprscence->setActive(false);
}

void gdprdialog::IACCEPT() {
    AdService& ads = engine().service<AdService>();
    ads.declareRegulationApplies();
    ads.grantConsent();
    engine().service<IntStore>().set(kConsentKey, 1);
    gdprscence->setActive(false);
}

void gdprdialog::rejectiongdp() {
    engine().service<IntStore>().set(kConsentKey, 1);
    gdprscence->setActive(false);
}

void gdprdialog::SHOWDIALOGE() {
    gdprscence->setActive(true);
}

void gdprdialog::privacypolicy() {
    engine().service<LinkOpener>().open(settings::kDialogPrivacyPolicyLink);
}

}  // namespace prowl::game
