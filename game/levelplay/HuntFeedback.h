#pragma once
// HuntFeedback: what a catch feels like beyond the rules, on the level's UI camera object beside
// GamePlay. It watches the prey counter; each time it goes down (a catch):
//   - the follow camera's view kicks in toward the lion and back within a third of a second (an
//     offset of the view on top of the camera's pose, so the camera's own rules are untouched);
//   - the hunger bar flashes bright and fades back to its colour;
//   - the phone buzzes briefly, where it can (the Haptics service).
// While hunger is below a quarter of the bar, the bar pulses (brighter and dimmer twice a second),
// a warning that does not rest on colour alone. It counts the frames' real time, so the kick and
// the flash end even if the game is paused at the catch.

#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/ui/Sprite.h"

namespace prowl::game {

class HuntFeedback : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "HuntFeedback";

    // Seconds of the camera's kick and of the bar's flash.
    static constexpr float kKickSeconds = 0.35f;
    static constexpr float kFlashSeconds = 0.45f;
    // The buzz at a catch, milliseconds.
    static constexpr int kBuzzMilliseconds = 40;
    // Below this share of a full bar, the bar pulses.
    static constexpr float kLowHungerShare = 0.25f;

    Ref<Camera> camera;  // the camera that kicks
    Ref<Sprite> hungerBar;

    void onStart() override;
    void onFrame() override;

    // The view's offset `seconds` after a catch, in the camera's axes (right, up, forward).
    static Vec3 kickAt(float seconds);

  private:
    void caught();
    void showBar();

    int lastCount_ = 0;
    float sinceCatch_ = kFlashSeconds;  // real seconds since the last catch
    float clock_ = 0.0f;                // real seconds since the start, for the pulse
    Vec3 barColor_{1.0f};
};

}  // namespace prowl::game
