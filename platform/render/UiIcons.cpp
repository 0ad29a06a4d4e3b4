#include "platform/render/UiIcons.h"

#include <array>
#include <utility>

namespace prowl {

std::optional<UiIcon> iconNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, UiIcon>, 17> kNames = {{
        {"pause", UiIcon::Pause},
        {"play", UiIcon::Play},
        {"restart", UiIcon::Restart},
        {"home", UiIcon::Home},
        {"next", UiIcon::Next},
        {"sound-on", UiIcon::SoundOn},
        {"sound-off", UiIcon::SoundOff},
        {"arrow-left", UiIcon::ArrowLeft},
        {"arrow-right", UiIcon::ArrowRight},
        {"arrow-up", UiIcon::ArrowUp},
        {"arrow-down", UiIcon::ArrowDown},
        {"lock", UiIcon::Lock},
        {"star", UiIcon::Star},
        {"jump", UiIcon::Jump},
        {"paw", UiIcon::Paw},
        {"close", UiIcon::Close},
        {"check", UiIcon::Check},
    }};
    for (const auto& [n, icon] : kNames)
        if (n == name) return icon;
    return std::nullopt;
}

}  // namespace prowl
