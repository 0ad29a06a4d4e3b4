#pragma once
// One row of the settings panel: the player's setting it changes (by its stored key, "OptTextSize"),
// the label that shows its value, and the words for its values in order ("NEAR", "NORMAL", "FAR";
// "OFF", "ON"), or none for a number shown in percent. Its two handlers are the row's arrows; a
// change is stored and applies at once (PlayerSettings.h). The label follows the stored value on
// every frame, so a reset or another row changing it shows too.
// Content: {"class": "SettingControl", "setting": "OptCameraDistance", "value": "#.../Value",
//           "names": ["NEAR", "NORMAL", "FAR"]}

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/store/PlayerSettings.h"
#include "platform/ui/Label.h"

namespace prowl {

class SettingControl : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "SettingControl";
    std::string setting;             // the stored key
    Ref<Label> value;                // shows the value
    std::vector<std::string> names;  // one word per step from the setting's least; empty: "NN%"

    void onStart() override;
    void onFrame() override;
    // One step down or up (an on/off setting flips either way).
    void Decrease() { change(-1); }
    void Increase() { change(1); }

    // The text the value label shows for `v`.
    std::string valueText(int v) const;

  private:
    void change(int steps);
    // The setting named by `setting`; nullopt (said once in the log) when it names none.
    std::optional<Setting> which() const;
    // The key `which` last looked up and what it found: the row asks on every frame.
    mutable std::string whichKey_;
    mutable std::optional<Setting> whichFound_;
    mutable bool whichLooked_ = false;
    PlayerSettings& settings() const;

    std::optional<int> shown_;  // the value the label was last given
    // The store's revision when the row last looked at its value: while it and the key stay, the
    // value is the one shown.
    std::uint64_t lookedAt_ = IntStore::kNoRevision;
};

}  // namespace prowl
