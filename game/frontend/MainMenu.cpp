/*
 * Prepares the menu scene, opens the level locks that stored wins allow, and turns button presses
 * into panel switches, scene loads and outside links. Screen changes after the start go through
 * showMenuScreen(), mostly paired with a run of the play button's tween. The chosen lion is
 * written through a reference to shared state, where the level scene reads it at its own start.
 * Locks are only switched off here, so closing them again takes a fresh start of the scene.
 */
#include "game/frontend/MainMenu.h"

#include <prowl/BuildSettings.h>

#include "game/frontend/ContentGuards.h"
#include "game/frontend/MenuPanels.h"
#include "game/shared/ProgressKeys.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/IntStore.h"
#include "platform/ui/PositionTween.h"

namespace prowl::game {
namespace {

constexpr std::string_view kPublisherSearch = "market://search?q=pub:";

}  // namespace

// Before the first frame: a page shows no quit button in any frame, its first included.
void MainMenu::onCreate() {
    // The button is optional: a scene without one passes this test and the one in onFrame().
    if (QuitButton) QuitButton->setActive(engine().canQuit());
}

void MainMenu::onStart() {
    reportShortList(*this, levels, "levels", kSlotCount);
    reportShortList(*this, levels13, "levels13", kModeCount);
    playTween(TweenWay::Forwards);
    // A level left from its pause or end screen returns here with the time scale still at 0.
    engine().setTimeScale(1.0f);
    arrangeStartPanels(*this);
    buildLevelGrid();
}

void MainMenu::onFrame() {
    // Comparing first means the object is switched only when the answer has changed, not on each
    // frame.
    if (QuitButton && QuitButton->activeSelf() != engine().canQuit())
        QuitButton->setActive(engine().canQuit());
}

void MainMenu::Quit() {
    // Asked again at the press itself, so a call that arrives while the game cannot be quit does
    // nothing.
    if (engine().canQuit()) engine().requestQuit();
}

void MainMenu::buildLevelGrid() {
    const IntStore& store = engine().service<IntStore>();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!slotWon(store, slot)) continue;
        const auto switchOff = [](SceneObject& lock) { lock.setActive(false); };
        // Slots count from 1 and list entries from 0, so slot 1 opens entry 0.
        withEntry(*this, levels, static_cast<std::size_t>(slot - 1), "levels", switchOff);
        // The last level of a lion opens a second object as well: with 12 levels a lion, slot 24
        // switches off entry 23 of `levels` and entry 24 / 12 - 1 = 1 of `levels13`.
        if (slot % kLevelCount == 0)
            withEntry(*this, levels13, static_cast<std::size_t>(slot / kLevelCount - 1), "levels13",
                      switchOff);
    }
}

void MainMenu::Play() {
    showMenuScreen(*this, MenuScreen::LionSelection);
    playTween(TweenWay::Backwards);
}

void MainMenu::LionSelectionbackbutton() {
    showMenuScreen(*this, MenuScreen::MainMenu);
    playTween(TweenWay::Forwards);
}

void MainMenu::chooseLion(int mode) {
    // Must be set before a level loads, since GamePlay picks the lion's skin and the progress slot
    // from this value.
    selectLiontexture = mode;
    showMenuScreen(*this, levelSelectionOf(mode));
}

void MainMenu::LevelSelectionBackButton() {
    showMenuScreen(*this, MenuScreen::LionSelection);
    playTween(TweenWay::Forwards);
}

void MainMenu::loadLevel(int level) {
    engine().loadScene(level);
    showMenuScreen(*this, MenuScreen::Loading);
}

void MainMenu::Level13Button() {
    showMenuScreen(*this, MenuScreen::MainMenu);
}

void MainMenu::BackCommingSoonPanelButton() {
    playTween(TweenWay::Forwards);
    showMenuScreen(*this, MenuScreen::MainMenu);
}

void MainMenu::Rate() {
    openLink(std::string(kStoreDetailsLink) + settings::kStoreApplicationId);
}
// The publisher's name is set with its spaces already written as '+', so it goes in as it is.
void MainMenu::More() {
    openLink(std::string(kPublisherSearch) + settings::kStorePublisherName);
}
void MainMenu::Icon1() {
    openLink(std::string(kStoreDetailsLink) + settings::kPromotedApplicationId);
}
void MainMenu::Twiter() {
    openLink(settings::kSocialPageLink);
}

void MainMenu::openLink(const std::string& url) {
    engine().service<LinkOpener>().open(url);
}

PositionTween& MainMenu::playButtonTween() const {
    SceneObject& button = PlayButton.require();
    if (auto* tween = button.get<PositionTween>()) return *tween;
    throw MissingReference("MainMenu.PlayButton '" + button.name() + "' has no PositionTween");
}

void MainMenu::playTween(TweenWay way) {
    // The tween is looked up inside the guarded call, so the MissingReference thrown by
    // playButtonTween() ends there and the caller's remaining steps, such as building the level
    // grid, still run.
    guardedPiece(*this, "play-button tween", [&] {
        PositionTween& tween = playButtonTween();
        way == TweenWay::Forwards ? tween.playForward() : tween.playBackward();
    });
}

}  // namespace prowl::game
