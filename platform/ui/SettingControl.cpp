#include "platform/ui/SettingControl.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace prowl {

std::optional<Setting> SettingControl::which() const {
    if (whichLooked_ && whichKey_ == setting) return whichFound_;
    whichFound_ = std::nullopt;
    for (const SettingInfo& info : allSettings())
        if (info.key == setting) {
            whichFound_ = info.setting;
            break;
        }
    whichKey_ = setting;
    whichLooked_ = true;
    return whichFound_;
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
    // The panel runs every frame, even hidden: while the store and the key stay as they were at the
    // last look, the value is the one shown.
    PlayerSettings& player = settings();
    const std::uint64_t revision = player.revision();
    if (revision != IntStore::kNoRevision && lookedAt_ == revision && whichLooked_ && whichKey_ == setting)
        return;
    const auto s = which();
    if (!s) return;
    // The text is made again only when the value changes.
    const int v = player.get(*s);
    if (shown_ != v) {
        value->setText(valueText(v));
        shown_ = v;
    }
    lookedAt_ = revision;
}

void SettingControl::change(int steps) {
    if (const auto s = which()) settings().step(*s, steps);
    // Updates the label at once instead of at the next frame.
    onFrame();
}

std::string SettingControl::valueText(int v) const {
    const auto s = which();
    if (s && !names.empty()) {
        const SettingInfo& info = infoOf(*s);
        // info.step must not be 0, as this divides before the checks below. With min 80, step 20
        // and three names, 120 gives step 2 and the third name; 130 lies between steps and 140 is
        // past the list, so they read "130%" and "140%".
        const int steps = (v - info.min) / info.step;
        if (v >= info.min && (v - info.min) % info.step == 0 &&
            static_cast<std::size_t>(steps) < names.size())
            return names[static_cast<std::size_t>(steps)];
    }
    return std::to_string(v) + "%";
}

}  // namespace prowl
