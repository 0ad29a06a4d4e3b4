#pragma once
// ReplayButton: the pause screen's SAVE REPLAY. Its Save handler hands the replay of the game so
// far to the host's ReplaySaver (a download on the page, a file beside the save file on a
// desktop) and says on the button that it did; a run that keeps no replay, or whose replay could
// not be saved, says NO REPLAY instead, and the developer log says which and why.

#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Label.h"

namespace prowl::game {

class ReplayButton : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "ReplayButton";

    Ref<Label> label;  // the button's text: SAVE REPLAY, then what the last press did

    void Save();
};

}  // namespace prowl::game
