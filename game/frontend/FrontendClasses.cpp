/*
 * Fills the class registry with the behaviours of the menu side of the game, so that scene content
 * can refer to them by text. Control enters at registerFrontendClasses, which passes one registry
 * through four file-local helpers, and each helper adds its classes and chains their fields and
 * handlers onto the result of add. Every entry pairs a string with a pointer to a member, so no
 * instance of a behaviour is needed here. The compiler checks the pointer but not the string, and
 * a mistyped name still builds.
 */
#include "game/frontend/FrontendClasses.h"

#include "game/frontend/HEYZAPCALL.h"
#include "game/frontend/LevelGrid.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/SettingsPanel.h"
#include "game/frontend/SmoothFollowLionCam.h"
#include "game/frontend/gdprdialog.h"

namespace prowl::game {
namespace {

// The strings are the names content uses, so the odd spellings (Twiter,
// BackCommingSoonPanelButton) are part of the data format. Renaming a C++ member needs only its
// pointer changed here; changing the string as well means changing the content that names it.
void registerMainMenu(ClassRegistry& classes) {
    // Each level has a handler of its own, so the choice of level lies in the name content gives:
    // "Level7" reaches MainMenu::Level7. The thirteenth breaks the pattern, being "Level13Button"
    // and not "Level13".
    classes.add<MainMenu>()
        .field("levels", &MainMenu::levels)
        .field("levels13", &MainMenu::levels13)
        .field("PlayButton", &MainMenu::PlayButton)
        .field("QuitButton", &MainMenu::QuitButton)
        .handler("Quit", &MainMenu::Quit)
        .handler("Play", &MainMenu::Play)
        .handler("LionSelectionbackbutton", &MainMenu::LionSelectionbackbutton)
        .handler("Lion1SelecButton", &MainMenu::Lion1SelecButton)
        .handler("Lion2SelectButton", &MainMenu::Lion2SelectButton)
        .handler("Lion3SelectButton", &MainMenu::Lion3SelectButton)
        .handler("Lion4SelectButton", &MainMenu::Lion4SelectButton)
        .handler("LevelSelectionBackButton", &MainMenu::LevelSelectionBackButton)
        .handler("Level1", &MainMenu::Level1)
        .handler("Level2", &MainMenu::Level2)
        .handler("Level3", &MainMenu::Level3)
        .handler("Level4", &MainMenu::Level4)
        .handler("Level5", &MainMenu::Level5)
        .handler("Level6", &MainMenu::Level6)
        .handler("Level7", &MainMenu::Level7)
        .handler("Level8", &MainMenu::Level8)
        .handler("Level9", &MainMenu::Level9)
        .handler("Level10", &MainMenu::Level10)
        .handler("Level11", &MainMenu::Level11)
        .handler("Level12", &MainMenu::Level12)
        .handler("Level13Button", &MainMenu::Level13Button)
        .handler("BackCommingSoonPanelButton", &MainMenu::BackCommingSoonPanelButton)
        .handler("Rate", &MainMenu::Rate)
        .handler("More", &MainMenu::More)
        .handler("Icon1", &MainMenu::Icon1)
        .handler("Twiter", &MainMenu::Twiter)
        .handler("Facebook", &MainMenu::Facebook);
    // Handlers belong to the class they are chained on: FocusUp, FocusDown and FocusPress are also
    // registered for SettingsPanel, and there they reach that class's own methods.
    classes.add<LevelGrid>()
        .field("buttons", &LevelGrid::buttons)
        .field("focus", &LevelGrid::focus)
        .handler("FocusLeft", &LevelGrid::FocusLeft)
        .handler("FocusRight", &LevelGrid::FocusRight)
        .handler("FocusUp", &LevelGrid::FocusUp)
        .handler("FocusDown", &LevelGrid::FocusDown)
        .handler("FocusPress", &LevelGrid::FocusPress);
}

// `target` is not content: the showroom sets it every frame from selectAnimal.
void registerShowroom(ClassRegistry& classes) {
    // The capitals inside LIonName and LionforHAirChangeTexrure are as the members spell them, so
    // copy these names into content and don't retype them.
    classes.add<SmoothFollowLionCam>()
        .field("height", &SmoothFollowLionCam::height)
        .field("selectAnimal", &SmoothFollowLionCam::selectAnimal)
        .field("SelectLion", &SmoothFollowLionCam::SelectLion)
        .field("positionDamping", &SmoothFollowLionCam::positionDamping)
        .field("LIonName", &SmoothFollowLionCam::LIonName)
        .field("LionSpeed", &SmoothFollowLionCam::LionSpeed)
        .field("LionforBodychangeTexture1", &SmoothFollowLionCam::LionforBodychangeTexture1)
        .field("LionforHAirChangeTexrure", &SmoothFollowLionCam::LionforHAirChangeTexrure)
        .field("Bodytextures1", &SmoothFollowLionCam::Bodytextures1)
        .field("Hairtextures1", &SmoothFollowLionCam::Hairtextures1)
        .field("LionRoarSound", &SmoothFollowLionCam::LionRoarSound)
        .field("rotationDamping", &SmoothFollowLionCam::rotationDamping)
        .field("distance", &SmoothFollowLionCam::distance)
        .handler("RightArrow", &SmoothFollowLionCam::RightArrow)
        .handler("LeftArrow", &SmoothFollowLionCam::LeftArrow);
}

void registerConsent(ClassRegistry& classes) {
    // IACCEPT is registered here and again for HEYZAPCALL below, as two separate methods. Content
    // that means one of them has to name the right class as well as the handler.
    classes.add<gdprdialog>()
        .field("gdprscence", &gdprdialog::gdprscence)
        .handler("IACCEPT", &gdprdialog::IACCEPT)
        .handler("rejectiongdp", &gdprdialog::rejectiongdp)
        .handler("SHOWDIALOGE", &gdprdialog::SHOWDIALOGE)
        .handler("privacypolicy", &gdprdialog::privacypolicy);
    // Handlers only: with no field registered, this class takes no values from content by name.
    classes.add<HEYZAPCALL>()
        .handler("IACCEPT", &HEYZAPCALL::IACCEPT)
        .handler("RejectGdpr", &HEYZAPCALL::RejectGdpr)
        .handler("yesfromrejectiongdp", &HEYZAPCALL::yesfromrejectiongdp)
        .handler("nofromrejectiongdp", &HEYZAPCALL::nofromrejectiongdp)
        .handler("PRIVACYPOLICY", &HEYZAPCALL::PRIVACYPOLICY)
        .handler("showinerstial", &HEYZAPCALL::showinerstial)
        .handler("videoad", &HEYZAPCALL::videoad)
        .handler("rewardedad", &HEYZAPCALL::rewardedad);
}

void registerSettings(ClassRegistry& classes) {
    // Pages can be reached in two ways, by a handler for each of Page1 to Page4 or by NextPage. A
    // fifth page with a direct handler would need its own line here, besides its entries in the
    // content's lists.
    classes.add<SettingsPanel>()
        .field("cameFrom", &SettingsPanel::cameFrom)
        .field("pages", &SettingsPanel::pages)
        .field("tabs", &SettingsPanel::tabs)
        .field("focus", &SettingsPanel::focus)
        .field("resetQuestion", &SettingsPanel::resetQuestion)
        .handler("Open", &SettingsPanel::Open)
        .handler("Close", &SettingsPanel::Close)
        .handler("Page1", &SettingsPanel::Page1)
        .handler("Page2", &SettingsPanel::Page2)
        .handler("Page3", &SettingsPanel::Page3)
        .handler("Page4", &SettingsPanel::Page4)
        .handler("NextPage", &SettingsPanel::NextPage)
        .handler("FocusUp", &SettingsPanel::FocusUp)
        .handler("FocusDown", &SettingsPanel::FocusDown)
        .handler("FocusLess", &SettingsPanel::FocusLess)
        .handler("FocusMore", &SettingsPanel::FocusMore)
        .handler("FocusPress", &SettingsPanel::FocusPress)
        .handler("AskReset", &SettingsPanel::AskReset)
        .handler("ConfirmReset", &SettingsPanel::ConfirmReset)
        .handler("CancelReset", &SettingsPanel::CancelReset);
}

}  // namespace

// The only function here visible to other files. A new helper has to be called from it, or its
// classes never reach the registry. The four helpers add different classes, so no class is added
// twice.
void registerFrontendClasses(ClassRegistry& classes) {
    registerMainMenu(classes);
    registerShowroom(classes);
    registerConsent(classes);
    registerSettings(classes);
}

}  // namespace prowl::game
