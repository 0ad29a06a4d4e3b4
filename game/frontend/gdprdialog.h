#pragma once
// gdprdialog: the consent dialog of the menu scene. It switches the dialog object on and off and is
// the only code that tells the advertising service the player consents. An answer, acceptance or
// refusal alike, is stored as "GDPR" = 1, so the dialog is not asked again; a refusal grants nothing.

#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

namespace prowl::game {

class gdprdialog : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "gdprdialog";

    Ref<SceneObject> gdprscence;  // the object holding the consent dialog

    // Switches the dialog off when the player has answered before.
    void onStart() override;

    // Declares that the consent regulation applies, grants consent, stores the answer, closes.
    void IACCEPT();
    // Stores the answer without granting consent, closes.
    void rejectiongdp();
    // Opens the dialog again; the stored answer stays as it is.
    void SHOWDIALOGE();
    // Opens the dialog's privacy-policy page.
    void privacypolicy();
};

}  // namespace prowl::game
