#pragma once
// The player's settings: integers in the same store as the progress, each under a key of its own
// that begins with "Opt", so they never touch the progress keys or the consent answer. An absent
// value reads as the setting's default; a value outside the setting's range (a damaged or
// hand-edited store) reads as the default too, with one log line per key. Writes are kept within
// the range and reach storage with the rest of the store at the end of the frame.
//
// The engine offers one PlayerSettings to everything that follows a setting (the audio mix, the
// joystick, the follow camera, the UI's text and contrast); each reads it when it uses it, so a change
// applies at once.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/DevLog.h"
#include "platform/store/IntStore.h"

namespace prowl {

enum class Setting {
    Sound,           // the sound switch: 1 on, 0 off
    MasterVolume,    // percent, 0..100
    EffectsVolume,   // percent, 0..100
    AmbienceVolume,  // percent, 0..100
    StickSize,       // percent of the joystick's size in the content, 75..150
    StickDeadZone,   // percent of the stick's reach that counts as untouched, 0..40
    LeftHanded,      // 1: the stick on the right, the buttons on the left
    FloatingStick,   // 1: the stick comes to the thumb; 0: it stays where it is drawn
    CameraDistance,  // 0 near, 1 normal, 2 far
    TextSize,        // percent, 100, 125 or 150
    HighContrast,    // 1: opaque, darker boxes, white text and white rings around the buttons
};
inline constexpr int kSettingCount = 11;

struct SettingInfo {
    Setting setting;
    std::string_view key;
    int min;
    int max;
    int step;  // what one press of a setting's arrow moves it by
    int defaultValue;
};

// Every setting with its key, range and default, in the order of the enum.
const std::array<SettingInfo, kSettingCount>& allSettings();
const SettingInfo& infoOf(Setting setting);

class PlayerSettings {
  public:
    static constexpr std::string_view kServiceName = "PlayerSettings";  // as the engine names it
    // `store` and `log` must outlive the settings.
    PlayerSettings(IntStore& store, DevLog& log) : store_(store), log_(log) {}

    // The setting's value: the stored one when it is within the range, else the default.
    int get(Setting setting) const;
    bool on(Setting setting) const { return get(setting) != 0; }
    // get / 100, for the settings kept in percent.
    float fraction(Setting setting) const { return static_cast<float>(get(setting)) / 100.0f; }
    // Stores `value`, kept within the setting's range.
    void set(Setting setting, int value);
    // One step up or down (`steps` may be negative), kept within the range; on/off settings flip.
    void step(Setting setting, int steps);
    // The store's revision (IntStore::revision): while it stays, every setting reads as it did.
    std::uint64_t revision() const { return store_.revision(); }

  private:
    // get without what it keeps: the store's value, or the default.
    int read(Setting setting) const;

    IntStore& store_;
    DevLog& log_;
    mutable std::set<std::string, std::less<>> reported_;  // keys whose stored value was refused
    // What get last read for each setting, and at which revision of the store: read many times a
    // frame, a setting asks the store again only once the store has changed.
    mutable std::array<int, kSettingCount> read_{};
    mutable std::array<std::uint64_t, kSettingCount> readAt_ = unread();
    static std::array<std::uint64_t, kSettingCount> unread() {
        std::array<std::uint64_t, kSettingCount> all{};
        all.fill(IntStore::kNoRevision);
        return all;
    }
};

}  // namespace prowl
