#pragma once
// A position tween slides the Widget on its object between two offsets. Played forwards it moves
// from where it stands towards `to`, played backwards towards `from`; playing the other way half-way
// turns it round on the spot. It moves at a constant speed, `duration` seconds from end to end.
//
// Time: by default a tween runs in game time, so it stands still while the game is paused (time
// scale 0) like everything else that moves. With `realTime` it runs by each frame's real length
// instead, for screens that must slide while the game is stopped. Either way it is the engine's
// fixed frame clock, never the wall clock, so runs replay alike.
//
// TweenSystem advances every tween on an active object once per frame, in the animation phase:
// after the frame's handlers and after-frame steps, before drawing.

#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace prowl {

class Widget;

class PositionTween : public Component {
  public:
    static constexpr std::string_view kClassName = "PositionTween";
    Vec2 from{0.0f};        // the widget's offset at the start, UI units
    Vec2 to{0.0f};          // the widget's offset at the end, UI units
    float duration = 0.5f;  // seconds from one end to the other; 0 (or less) jumps at once
    bool realTime = false;  // run while the time scale is 0

    // Starts moving towards `to` (or towards `from`). Throws MissingReference when the object has
    // no Widget to move.
    void playForward() { play(+1); }
    void playBackward() { play(-1); }
    // Where the tween stands: 0 at `from`, 1 at `to`.
    float progress() const { return progress_; }
    // +1 while playing forwards, -1 while playing backwards, 0 at rest.
    int direction() const { return direction_; }
    bool playing() const { return direction_ != 0; }

    // Moves the widget on by `seconds` of the tween's own time; called by TweenSystem.
    void advance(float seconds);

  private:
    void play(int direction);
    Widget& widget() const;

    float progress_ = 0.0f;
    int direction_ = 0;  // +1 forwards, -1 backwards, 0 resting
};

// Advances every enabled tween on an active object by the frame's game time (or real time).
class TweenSystem final : public System {
  public:
    void step(Scene& scene) override;
};

}  // namespace prowl
