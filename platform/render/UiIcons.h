#pragma once
// The vector icons a Widget can show by name ("icon": "pause"). Each is drawn by the UI shader as
// a distance function, so it stays crisp at any size; the numbers are the shader's icon ids.
//
//   pause  play  restart  home  next  sound-on  sound-off  arrow-left  arrow-right  arrow-up
//   arrow-down  lock  star  jump  paw  close  check

#include <optional>
#include <string_view>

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
};

// The icon of a name, or nothing for a name no icon has.
std::optional<UiIcon> iconNamed(std::string_view name);

}  // namespace prowl
