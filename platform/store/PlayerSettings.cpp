/*
 * Presents the player's options as bounded integers kept in an IntStore. One table gives each
 * option its key, range, step and default; reads fall back to the default, and writes are clamped
 * to the range. Each value read is cached with the store's revision, so a change to any key makes
 * every option read afresh at its next get.
 */
#include "platform/store/PlayerSettings.h"

#include <algorithm>
#include <cassert>

namespace prowl {

const std::array<SettingInfo, kSettingCount>& allSettings() {
    // Rows must stand in the order of the Setting values, because infoOf uses the value as the
    // index.
    static constexpr std::array<SettingInfo, kSettingCount> kSettings = {{
        {Setting::Sound, "OptSound", 0, 1, 1, 1},
        {Setting::MasterVolume, "OptMasterVolume", 0, 100, 10, 100},
        {Setting::EffectsVolume, "OptEffectsVolume", 0, 100, 10, 100},
        {Setting::AmbienceVolume, "OptAmbienceVolume", 0, 100, 10, 100},
        {Setting::StickSize, "OptStickSize", 75, 150, 25, 100},
        {Setting::StickDeadZone, "OptStickDeadZone", 0, 40, 5, 20},
        {Setting::LeftHanded, "OptLeftHanded", 0, 1, 1, 0},
        {Setting::FloatingStick, "OptFloatingStick", 0, 1, 1, 1},
        {Setting::CameraDistance, "OptCameraDistance", 0, 2, 1, 1},
        {Setting::TextSize, "OptTextSize", 100, 150, 25, 100},
        {Setting::HighContrast, "OptHighContrast", 0, 1, 1, 0},
    }};
    return kSettings;
}

const SettingInfo& infoOf(Setting setting) {
    const SettingInfo& info = allSettings()[static_cast<std::size_t>(setting)];
    assert(info.setting == setting);
    return info;
}

int PlayerSettings::get(Setting setting) const {
    const auto slot = static_cast<std::size_t>(setting);
    const std::uint64_t revision = store_.revision();
    // A store that answers kNoRevision is asked on every call, even if the cached mark is equal.
    if (revision != IntStore::kNoRevision && readAt_[slot] == revision) return read_[slot];
    read_[slot] = read(setting);
    readAt_[slot] = revision;
    return read_[slot];
}

int PlayerSettings::read(Setting setting) const {
    const SettingInfo& info = infoOf(setting);
    const std::optional<int> stored = store_.find(info.key);
    if (!stored) return info.defaultValue;
    if (*stored >= info.min && *stored <= info.max) return *stored;
    // Logged once per key; the stored value itself stays as it is until a set replaces it.
    if (reported_.emplace(info.key).second)
        log_.write("setting " + std::string(info.key) + " holds " + std::to_string(*stored) + ", outside " +
                   std::to_string(info.min) + ".." + std::to_string(info.max) + "; it reads as its default " +
                   std::to_string(info.defaultValue));
    return info.defaultValue;
}

void PlayerSettings::set(Setting setting, int value) {
    const SettingInfo& info = infoOf(setting);
    store_.set(info.key, std::clamp(value, info.min, info.max));
}

void PlayerSettings::step(Setting setting, int steps) {
    const SettingInfo& info = infoOf(setting);
    const int now = get(setting);
    // A switch flips on an odd count in either direction (-1 % 2 is -1, not 0), where adding would
    // stick at the end of the range. Other settings stop there: volume 100 plus one step of 10 is
    // clamped from 110 to 100.
    if (info.min == 0 && info.max == 1)
        set(setting, steps % 2 == 0 ? now : 1 - now);
    else
        set(setting, now + steps * info.step);
}

}  // namespace prowl
