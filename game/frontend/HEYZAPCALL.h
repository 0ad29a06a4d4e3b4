#pragma once
// HEYZAPCALL: moves the menu scene between the consent panel "gdprscene" and the main menu. At scene
// start it makes the same arrangement as MainMenu, from the stored consent answer. Accepting here
// stores the answer and writes the store to storage at once, so a game closed right after the press
// still opens on the main menu next time; "no" from the refusal screen stores nothing, so the
// question comes again at the next start.

#include <string_view>

#include "platform/engine/Behaviour.h"

namespace prowl::game {

class HEYZAPCALL : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "HEYZAPCALL";

    void onStart() override;

    // Stores the answer, writes the store now, shows the main menu.
    void IACCEPT();
    // Keeps the consent panel over the hidden menu panels.
    void RejectGdpr();
    // Brings the consent panel back.
    void yesfromrejectiongdp();
    // Shows the main menu without storing an answer.
    void nofromrejectiongdp();
    // Opens the consent panel's privacy-policy page.
    void PRIVACYPOLICY();
    // The menu shows no advertisements: these buttons do nothing.
    void showinerstial() {}
    void videoad() {}
    void rewardedad() {}
};

}  // namespace prowl::game
