#include "platform/ui/SettingControl.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace prowl {

std::optional<Setting> SettingControl::which() const {
    for (const SettingInfo& info : allSettings())
        if (info.key == setting) return info.setting;
    return std::nullopt;
}

PlayerSettings& SettingControl::settings() const {
    return engine().service<PlayerSettings>();
}

void SettingControl::onStart() {
    if (!which())
        engine().log().write("SettingControl on '" + object().path() + "' names no setting '" + setting +
                             "'; see platform/store/PlayerSettings.cpp");
}

void SettingControl::onFrame() {
    if (const auto s = which()) value->setText(valueText(settings().get(*s)));
}

void SettingControl::change(int steps) {
    if (const auto s = which()) settings().step(*s, steps);
    onFrame();
}

std::string SettingControl::valueText(int v) const {
    const auto s = which();
    if (s && !names.empty()) {
        const SettingInfo& info = infoOf(*s);
        const int steps = (v - info.min) / info.step;
        if (v >= info.min && (v - info.min) % info.step == 0 &&
            static_cast<std::size_t>(steps) < names.size())
            return names[static_cast<std::size_t>(steps)];
    }
    return std::to_string(v) + "%";
}

}  // namespace prowl
