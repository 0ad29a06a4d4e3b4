#pragma once
// MainMenu: the controller of the menu scene. At scene start it slides the play button in, puts
// the game back to normal speed, shows the consent panel or the main menu and opens the level
// buttons the stored progress allows. Its handlers are the menu's buttons: play and back, the
// choice of a lion (which sets the mode), the choice of a level (which loads its scene) and the
// outside links.
//
// Level grid: entry s - 1 of `levels` is the lock over the button that winning slot s opens (the
// next level of that lion, or its thirteenth button after level 12), and entry m of `levels13` a
// second object on mode m's thirteenth button. A lock goes only when its slot holds its own number.

#include <string>
#include <string_view>

#include "game/shared/ProcessValues.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

namespace prowl {
class PositionTween;
}

namespace prowl::game {

class MainMenu : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "MainMenu";
    // The mode: the lion chosen in the menu, 0..3. Survives every scene load; never stored.
    static inline int& selectLiontexture = shared::selectLiontexture;

    RefList<SceneObject> levels;    // 48 level-button locks; entry k belongs to progress slot k + 1
    RefList<SceneObject> levels13;  // 4 objects on the thirteenth buttons, entry m for mode m
    Ref<SceneObject> PlayButton;    // carries the PositionTween the menu plays
    Ref<SceneObject> QuitButton;    // shown only where the game can be quit (not in a browser)

    void onCreate() override;
    void onStart() override;
    // Keeps the quit button in line with whether the game can be quit: a page that has played a
    // desktop game's replay to its end gives the game to its player, who has nothing to quit.
    void onFrame() override;

    void Play();
    void LionSelectionbackbutton();
    void Lion1SelecButton() { chooseLion(0); }
    void Lion2SelectButton() { chooseLion(1); }
    void Lion3SelectButton() { chooseLion(2); }
    void Lion4SelectButton() { chooseLion(3); }
    void LevelSelectionBackButton();
    void Level1() { loadLevel(1); }
    void Level2() { loadLevel(2); }
    void Level3() { loadLevel(3); }
    void Level4() { loadLevel(4); }
    void Level5() { loadLevel(5); }
    void Level6() { loadLevel(6); }
    void Level7() { loadLevel(7); }
    void Level8() { loadLevel(8); }
    void Level9() { loadLevel(9); }
    void Level10() { loadLevel(10); }
    void Level11() { loadLevel(11); }
    void Level12() { loadLevel(12); }
    void Level13Button();
    void BackCommingSoonPanelButton();
    // The game's own page in the store.
    void Rate();
    // The store's list of the publisher's games.
    void More();
    // The store page of the game the menu's icon promotes.
    void Icon1();
    // The maker's social-media page.
    void Twiter();
    // The menu has no page there; the button does nothing.
    void Facebook() {}
    // Leaves the game: the host ends its loop after this frame, writing the store on the way out.
    void Quit();

  private:
    void chooseLion(int mode);
    // Asks for the level's scene first: the switch waits for the end of the frame, so the loading
    // panel is what the player sees until the level replaces the menu.
    void loadLevel(int level);
    enum class TweenWay { Forwards, Backwards };
    // Plays the play button's tween; a missing button or tween ends only this piece of the step.
    void playTween(TweenWay way);
    PositionTween& playButtonTween() const;
    void buildLevelGrid();
    void openLink(const std::string& url);
};

}  // namespace prowl::game
