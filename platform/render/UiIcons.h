#pragma once
// The vector icons a Widget can show by name ("icon": "pause"). Each is a distance function on
// the square -1..1 (y up): negative inside the shape, positive outside, in the square's units.
// The glyph atlas bakes an icon from it the first time it is drawn, so it stays crisp at any size
// and costs the UI shader no more than a letter.
//
//   pause  play  restart  home  next  sound-on  sound-off  arrow-left  arrow-right  arrow-up
//   arrow-down  lock  star  jump  paw  close  check  gear

#include <optional>
#include <string_view>

#include "platform/engine/Math.h"

namespace prowl {

enum class UiIcon {
    Pause = 1,
    Play,
    Restart,
    Home,
    Next,
    SoundOn,
    SoundOff,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Lock,
    Star,
    Jump,
    Paw,
    Close,
    Check,
    Gear,
};
inline constexpr int kIconCount = 18;

// The icon of a name, or nothing for a name no icon has.
std::optional<UiIcon> iconNamed(std::string_view name);

// The distance from `p` (on -1..1, y up) to the edge of `icon`; negative inside.
float iconDistance(UiIcon icon, Vec2 p);

}  // namespace prowl
