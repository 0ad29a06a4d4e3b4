/*
 * Runs one level from its start to its end screen: takes the prey target and hint from a table,
 * drains the lion's hunger value, and decides between loss and win. onFrame() drives it, updating
 * hunger first, then testing for loss, win and the hint in that order. Delayed steps are passed to
 * startOnce() under fixed names, and the end screens they open stop time and mute the level.
 * EnemyDeadDecrement() brings the prey count down from outside the frame step, and the mode comes
 * from shared state that the menu sets.
 */
#include "game/levelplay/GamePlay.h"

#include <prowl/BuildSettings.h>

#include <array>
#include <string>

#include "game/lion/CAMRotateArroundLion.h"
#include "game/lion/CamFollowLion.h"
#include "game/shared/ProgressKeys.h"
#include "game/shared/SceneNames.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/Joystick.h"
#include "platform/services/AdService.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/IntStore.h"
#include "platform/store/PlayerSettings.h"
#include "platform/ui/Panel.h"

namespace prowl::game {
namespace {

// ---- The level and skin tables ----

struct LevelRow {
    // Copied to TotalEnmyes at scene start and counted down from there; the level is won when
    // fewer than 1 remain.
    int preyToCatch;
    std::string_view hint;
};

// Row L - 1 is level L. Level 5 asks for 4 prey.
constexpr std::array<LevelRow, kLevelCount> kLevels = {{
    {1, "Caught 1 Target For Lion best Feed !"},
    {2, "Caught 2 Sheeps For Lion best Feed !"},
    {3, "Caught 3 Goat For Lion best Feed !"},
    {4, "Caught 4 Stag For Lion best Feed !"},
    {4, "Caught 4 Humans For Lion best Feed !"},
    {5, "Caught 5 Sheeps For Lion best Feed !"},
    {5, "Caught 5 Goat For Lion best Feed !"},
    {5, "Caught 5 Stag For Lion best Feed !"},
    {6, "Caught 6 Different Targets For Lion best Feed !"},
    {7, "Caught 7 Different Targets For Lion best Feed !"},
    {8, "Caught 8 Different Targets For Lion best Feed !"},
    {10, "Caught 10 Different Targets For Lion best Feed !"},
}};

// A level's number is its scene's build index, so the same value picks the table row, the progress
// slot and the next scene.
constexpr bool isLevel(int sceneIndex) {
    return sceneIndex >= 1 && sceneIndex <= kLevelCount;
}
constexpr bool isMode(int mode) {
    return mode >= 0 && mode < kModeCount;
}

constexpr float kDrainPerSecond = 0.05f;
// A bite adds this much on every frame the prey-caught flag is up, whatever the frame's length,
// and takes back kBiteCostPerSecond of game time.
constexpr float kBiteGainPerFrame = 0.1f;
constexpr float kBiteCostPerSecond = 0.5f;

constexpr float kHintSeconds = 4.0f;
constexpr float kEndSeconds = 3.0f;

// Panels are looked up by these strings, so the odd spellings must stay the same as the object
// names in the scene.
constexpr std::string_view kInPlayPanel = "GamePlayPanel";
constexpr std::string_view kPausedPanel = "PausedPanel";
constexpr std::string_view kFailedPanel = "LaveledFailed";
constexpr std::string_view kSuccessPanel = "LaveledSuccess";
constexpr std::string_view kHintPanel = "CloudeHintPanel";

}  // namespace

// ---- Scene start ----

void GamePlay::onStart() {
    const int level = scene().buildIndex();
    if (isLevel(level)) {
        const LevelRow& row = kLevels[static_cast<std::size_t>(level - 1)];
        HintLabel->setText(std::string(row.hint));
        TotalEnmyes = row.preyToCatch;
    }
    engine().service<AdService>().loadInterstitial(settings::kInterstitialAdUnitId, "", "");
    // Comes after the table row is read, so the label starts at this level's target.
    showCounter();
    palyerhealth = kFullHunger;
    LevelFailed = false;
    LevelComplete = false;
    // The end screens leave the time scale at 0 and NextButton() loads a scene without raising it,
    // so the level start has to.
    engine().setTimeScale(1.0f);
    // 1 means the Die clip has yet to play; CamerarotateFunction() sets 2 once it has.
    Dianimationplayonce = 1;
    MAPSystemOBJ->setActive(true);
    restoreLevelSound();
    applySkin(shared::selectLiontexture);
    // Only raises the flag; the panel hidden just below is shown by the first onFrame().
    ShowHintPanel = true;
    setPanelAlpha(scene(), kInPlayPanel, 1.0f);
    setPanelAlpha(scene(), kFailedPanel, 0.0f);
    setPanelAlpha(scene(), kPausedPanel, 0.0f);
    setPanelAlpha(scene(), kSuccessPanel, 0.0f);
    setPanelAlpha(scene(), kHintPanel, 0.0f);
}

void GamePlay::applySkin(int mode) {
    // A mode outside the table leaves the scene's own skin in place and keeps the texture index in
    // range.
    if (!isMode(mode)) return;
    ChildLion->setActive(mode == 0);
    // Mode 0 has its own model; modes 1 to 3 share this one and differ by the texture set next.
    ChildLioness->setActive(mode != 0);
    LionforchangeTexture->setMainTexture(Liontextures[static_cast<std::size_t>(mode)]);
}

// ---- The per-frame rules ----

void GamePlay::onFrame() {
    const float dt = deltaTime();
    float hunger = palyerhealth;
    hunger += dt * -kDrainPerSecond;
    // The bar still shows last frame's hunger here, so a bite can end a little above full.
    if (shared::CaughtEnemy && playerBloodbar->fillAmount() < 1.0f) {
        // On a frame of 0.02 seconds a bite gives 0.1 - 0.01, and the drain above has taken 0.001,
        // so hunger rises by 0.089.
        hunger += kBiteGainPerFrame;
        hunger += dt * -kBiteCostPerSecond;
    }
    palyerhealth = hunger;
    playerBloodbar->setFillAmount(hunger / kFullHunger);

    // Loss needs hunger below 0 and the win test needs it above 0, so no frame can start both, and
    // catching the last prey after starving does not win.
    if (hunger < 0.0f) {
        startOnce("waitForLevelFailed", kEndSeconds, [this] { showFailedScreen(); });
        LevelFailed = true;
        CamerarotateFunction();
    } else if (LevelFailed || LevelComplete) {
        // A win raises LevelComplete further down, so its camera turn begins on the following
        // frame.
        CamerarotateFunction();
    }

    const int level = scene().buildIndex();
    const int mode = shared::selectLiontexture;
    // Tested as below 1, not equal to 0, because EnemyDeadDecrement() has no lower limit and two
    // catches in one frame can take the count from 1 to -1.
    if (isLevel(level) && isMode(mode) && TotalEnmyes < 1 && hunger > 0.0f) {
        if (level == kLevelCount)
            startOnce("waitForLevelSuccessfull12", kEndSeconds, [this] { showSuccessScreen(0.0f); });
        else
            startOnce("waitForLevelSuccessfull", kEndSeconds, [this] { showSuccessScreen(1.0f); });
        LevelComplete = true;
        showCounter();
        // Recorded as soon as the win is seen, before the wait for the end screen, so leaving
        // during those three seconds does not skip it.
        recordWin(engine().service<IntStore>(), progressSlot(mode, level));
    }

    if (ShowHintPanel) {
        setPanelAlpha(scene(), kHintPanel, 1.0f);
        startOnce("waitforHintPanelShow", kHintSeconds, [this] { hideHint(); });
    }
}

void GamePlay::EnemyDeadDecrement() {
    --TotalEnmyes;
    showCounter();
}

void GamePlay::showCounter() {
    EnemyesLabel->setText(std::to_string(TotalEnmyes));
}

// ---- The camera switch and the sequences ----

void GamePlay::CamerarotateFunction() {
    // Both camera behaviours sit on the same object, so one is switched on as the other goes off.
    orbitCamera().setEnabled(true);
    followCamera().setEnabled(false);
    Joystick& stick = joystick();
    // ResumeButton() switches the stick's object back on but not its axes, so a pause during the
    // end sequence does not hand steering back.
    stick.vertical.enabled = false;
    stick.horizontal.enabled = false;
    // This method runs on each frame of the sequence; without the marker the clip would be started
    // again every time. It plays after a win as well as a loss.
    if (Dianimationplayonce == 1) {
        Lion->require<Animation>().play(Die->name);
        Dianimationplayonce = 2;
    }
    ETJoyStick->setActive(false);
    startOnce("waitForcameraRotateEnd", kEndSeconds, [this] { endCameraRotation(); });
}

void GamePlay::endCameraRotation() {
    orbitCamera().setEnabled(false);
    LevelFailed = false;
    LevelComplete = false;
}

void GamePlay::showFailedScreen() {
    muteLevelSound();
    engine().setTimeScale(0.0f);
    setScreens(0.0f, 0.0f, 1.0f, 0.0f);
    MAPSystemOBJ->setActive(false);
    orbitCamera().setEnabled(false);
}

// The last level has no success screen: its content offers its own way on.
void GamePlay::showSuccessScreen(float successPanelAlpha) {
    muteLevelSound();
    engine().setTimeScale(0.0f);
    setScreens(0.0f, 0.0f, 0.0f, successPanelAlpha);
    orbitCamera().setEnabled(false);
    MAPSystemOBJ->setActive(false);
}

void GamePlay::hideHint() {
    setPanelAlpha(scene(), kHintPanel, 0.0f);
    // With the flag still up, the next onFrame() would show the panel again.
    ShowHintPanel = false;
}

// The hint panel is not part of the set: a pause in the first seconds leaves it to hideHint().
void GamePlay::setScreens(float inPlay, float paused, float failed, float success) {
    setPanelAlpha(scene(), kInPlayPanel, inPlay);
    setPanelAlpha(scene(), kPausedPanel, paused);
    setPanelAlpha(scene(), kFailedPanel, failed);
    setPanelAlpha(scene(), kSuccessPanel, success);
}

CAMRotateArroundLion& GamePlay::orbitCamera() const {
    return LionMainCamera->require<CAMRotateArroundLion>();
}
CamFollowLion& GamePlay::followCamera() const {
    return LionMainCamera->require<CamFollowLion>();
}
Joystick& GamePlay::joystick() const {
    return ETJoyStick->require<Joystick>();
}

AudioSource& GamePlay::uiCameraAudio() const {
    // Searched by name at each call, and a missing object is reported by that name.
    SceneObject* uiCamera = scene().find(UiCameraObjectName);
    if (!uiCamera) throw MissingReference("no object '" + std::string(UiCameraObjectName) + "' in the scene");
    return uiCamera->require<AudioSource>();
}

// ---- The button handlers ----

void GamePlay::PauseButton() {
    engine().setTimeScale(0.0f);
    muteLevelSound();
    ETJoyStick->setActive(false);
    setScreens(0.0f, 1.0f, 0.0f, 0.0f);
    MAPSystemOBJ->setActive(false);
}

// Has to undo each step of PauseButton(); anything added to one needs its counterpart in the
// other.
void GamePlay::ResumeButton() {
    engine().setTimeScale(1.0f);
    // Goes by the stored setting instead of simply unmuting, so a player who turned the sound off
    // still has it off after a pause.
    restoreLevelSound();
    ETJoyStick->setActive(true);
    setScreens(1.0f, 0.0f, 0.0f, 0.0f);
    MAPSystemOBJ->setActive(true);
}

void GamePlay::SoundOff() {
    switchSound(false);
}
void GamePlay::SoundOn() {
    switchSound(true);
}

void GamePlay::switchSound(bool on) {
    // Stored first, because restoreLevelSound() reads the setting back to set the buttons and the
    // mute.
    engine().service<PlayerSettings>().set(Setting::Sound, on ? 1 : 0);
    restoreLevelSound();
}

void GamePlay::muteLevelSound() {
    uiCameraAudio().mute = true;
}

void GamePlay::restoreLevelSound() {
    const PlayerSettings* settings = engine().findService<PlayerSettings>();
    // Without a settings service the sound counts as on.
    const bool on = !settings || settings->on(Setting::Sound);
    // The switch's buttons are optional: without them the sound still follows the setting.
    if (SoundOffButton) SoundOffButton->setActive(on);
    // The two buttons are opposites: the one that turns sound off shows while it is on, and the
    // other while it is off.
    if (SoundOnButton) SoundOnButton->setActive(!on);
    uiCameraAudio().mute = !on;
}

void GamePlay::RestartButton() {
    engine().setTimeScale(1.0f);
    engine().loadScene(scene().buildIndex());
}

void GamePlay::NextButton() {
    // From level 12 this gives 13, which isLevel() refuses, so the log names scene 12 and the
    // player stays where they are.
    const int next = scene().buildIndex() + 1;
    if (!isLevel(next)) {
        // Loading a scene the build list does not hold would leave the player on an empty screen.
        engine().log().write("no level after scene " + std::to_string(next - 1) + ": Next loads nothing");
        return;
    }
    engine().loadScene(next);
}

void GamePlay::MainmenuButton() {
    engine().loadScene(kMenuScene);
}

void GamePlay::RateButton() {
    engine().service<LinkOpener>().open(std::string(kStoreDetailsLink) + settings::kStoreApplicationId);
}

}  // namespace prowl::game
