#pragma once
// GamePlay: the controller of one level scene, on the UI camera object (UiCameraObjectName).
//
// Scene start sets the level up from the scene index (the level number) and the mode (the lion
// chosen in the menu). Every frame, also while the game is paused, it runs the level's rules in
// this order: hunger drains, a catch feeds the lion, the bar shows hunger, hunger below 0 loses
// the level, the last catch wins it and records the win, and the hint shows for its first 4 s.
// The end of a level circles the camera around the lion for 3 s, then stops the game on the
// failed or success screen. The public methods with no arguments are the handlers the level's
// buttons call by name.
//
// Sections of GamePlay.cpp: the level and skin tables; scene start; the per-frame rules; the
// camera switch and the end, hint and camera-end sequences; the button handlers.

#include <string_view>

#include "game/shared/PreyCounter.h"
#include "game/shared/ProcessValues.h"
#include "platform/anim/Clip.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Handle.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace prowl {
class AudioSource;
class Joystick;
}  // namespace prowl

namespace prowl::game {

class CamFollowLion;
class CAMRotateArroundLion;

class GamePlay : public PreyCounter {
  public:
    static constexpr std::string_view kClassName = "GamePlay";

    AssetRef<Material> LionforchangeTexture;  // the lion model's skin; its main texture follows the mode
    AssetList<Texture> Liontextures;          // entry m is the skin of mode m
    Ref<SceneObject> ChildLion;               // the model shown for mode 0
    Ref<SceneObject> ChildLioness;            // the model shown for modes 1 to 3
    Ref<SceneObject> LionMainCamera;          // carries CamFollowLion and CAMRotateArroundLion
    Ref<SceneObject> ETJoyStick;              // the object of the touch joystick
    AssetRef<Clip> Die;                       // played once on the lion when the level ends
    Ref<SceneObject> Lion;                    // the player's lion, with the Animation that plays Die

    // Hunger: 10 is a full bar, below 0 is starvation. One value for the whole process.
    static inline float& palyerhealth = shared::palyerhealth;

    Ref<Sprite> playerBloodbar;     // the hunger bar, filled to hunger / 10
    bool LevelFailed = false;       // set while the level is being lost; keeps the camera switch running
    bool LevelComplete = false;     // set while the level is being won; keeps the camera switch running
    Ref<Label> EnemyesLabel;        // the prey counter on screen
    int TotalEnmyes = 0;            // prey still to catch in this level; may go below 0
    bool ShowHintPanel = false;     // set while the hint panel is shown
    Ref<Label> HintLabel;           // the level's hint text
    Ref<SceneObject> MAPSystemOBJ;  // the minimap, on while the level is played
    // The sound switch: one place on the screen, two buttons of which one shows. SoundOffButton
    // shows while the sound is on (a tap calls SoundOff), SoundOnButton while it is off.
    Ref<SceneObject> SoundOffButton;
    Ref<SceneObject> SoundOnButton;

    void onStart() override;
    void onFrame() override;

    // One prey caught: the counter goes down by one (no lower bound) and shows the new value.
    void EnemyDeadDecrement() override;
    // The end-of-level camera switch: the orbit camera takes over, the joystick goes, Die plays once.
    void CamerarotateFunction();
    // Stops game time and shows the pause screen; ResumeButton undoes it.
    void PauseButton();
    void ResumeButton();
    // The player's sound switch: stored (the setting OptSound), so it holds across levels,
    // restarts and starts of the game; it mutes or unmutes the UI camera object's audio source and
    // shows the other button. Pausing and the end screens mute that source without touching it.
    void SoundOff();
    void SoundOn();
    // Reload this level with game time running.
    void RestartButton();
    // Load the next level; after the last level there is none, and nothing is loaded.
    void NextButton();
    // Load the menu scene; the menu's own start sets game time running again.
    void MainmenuButton();
    // Open the game's page in the application store.
    void RateButton();

  private:
    // The level's end steps, run by their timed sequences.
    void showFailedScreen();
    void showSuccessScreen(float successPanelAlpha);
    void hideHint();
    void endCameraRotation();

    void applySkin(int mode);
    void showCounter();
    // The level's sound as the switch has it, or muted while paused and after the end.
    void switchSound(bool on);
    void muteLevelSound();
    void restoreLevelSound();
    void setScreens(float inPlay, float paused, float failed, float success);
    CAMRotateArroundLion& orbitCamera() const;
    CamFollowLion& followCamera() const;
    Joystick& joystick() const;
    AudioSource& uiCameraAudio() const;

    // 1 from scene start until Die has been played, then 2.
    int Dianimationplayonce = 0;
};

}  // namespace prowl::game
