/*
 * Ties text names to the C++ members of three behaviours, so that scenes can fill their fields and
 * events can reach their handlers by string. Each class is added to the registry and the builder
 * this returns takes its fields and handlers in a chain. One field, the list of lion textures, is
 * registered with a check as well, which turns a list of the wrong length into an exception.
 */
#include "game/levelplay/LevelplayClasses.h"

#include <stdexcept>
#include <string>

#include "game/levelplay/GamePlay.h"
#include "game/levelplay/HuntFeedback.h"
#include "game/levelplay/ReplayButton.h"
#include "game/shared/ProgressKeys.h"

namespace prowl::game {
namespace {

// The level dresses lion m in skin m: a list with another count is a fault of the level's file.
void oneSkinPerLion(const AssetList<Texture>& skins) {
    // Only the count is compared, so a repeated texture in a list of the right length passes. The
    // message gives both the expected and the found number.
    if (skins.size() != static_cast<std::size_t>(kModeCount))
        throw std::invalid_argument("expected " + std::to_string(kModeCount) +
                                    " textures, one for each lion, found " + std::to_string(skins.size()));
}

}  // namespace

void registerLevelplayClasses(ClassRegistry& classes) {
    // The strings are the names content uses, odd spellings such as "TotalEnmyes" included: a
    // member can be renamed in C++ as long as its string stays. The compiler checks the member
    // pointers but not the strings.
    classes.add<GamePlay>()
        .field("LionforchangeTexture", &GamePlay::LionforchangeTexture)
        .field("Liontextures", &GamePlay::Liontextures, oneSkinPerLion)
        .field("ChildLion", &GamePlay::ChildLion)
        .field("ChildLioness", &GamePlay::ChildLioness)
        .field("LionMainCamera", &GamePlay::LionMainCamera)
        .field("ETJoyStick", &GamePlay::ETJoyStick)
        .field("Die", &GamePlay::Die)
        .field("Lion", &GamePlay::Lion)
        .field("playerBloodbar", &GamePlay::playerBloodbar)
        .field("LevelFailed", &GamePlay::LevelFailed)
        .field("LevelComplete", &GamePlay::LevelComplete)
        .field("EnemyesLabel", &GamePlay::EnemyesLabel)
        .field("TotalEnmyes", &GamePlay::TotalEnmyes)
        .field("ShowHintPanel", &GamePlay::ShowHintPanel)
        .field("HintLabel", &GamePlay::HintLabel)
        .field("MAPSystemOBJ", &GamePlay::MAPSystemOBJ)
        .field("SoundOffButton", &GamePlay::SoundOffButton)
        .field("SoundOnButton", &GamePlay::SoundOnButton)
        .handler("EnemyDeadDecrement", &GamePlay::EnemyDeadDecrement)
        .handler("CamerarotateFunction", &GamePlay::CamerarotateFunction)
        .handler("PauseButton", &GamePlay::PauseButton)
        .handler("ResumeButton", &GamePlay::ResumeButton)
        .handler("SoundOff", &GamePlay::SoundOff)
        .handler("SoundOn", &GamePlay::SoundOn)
        .handler("RestartButton", &GamePlay::RestartButton)
        .handler("NextButton", &GamePlay::NextButton)
        .handler("MainmenuButton", &GamePlay::MainmenuButton)
        .handler("RateButton", &GamePlay::RateButton);
    // Save writes to label on both of its outcomes, so a scene with this button has to fill that
    // field.
    classes.add<ReplayButton>().field("label", &ReplayButton::label).handler("Save", &ReplayButton::Save);
    classes.add<HuntFeedback>()
        .field("camera", &HuntFeedback::camera)
        .field("hungerBar", &HuntFeedback::hungerBar);
}

}  // namespace prowl::game
