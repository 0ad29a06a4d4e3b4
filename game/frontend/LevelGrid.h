#pragma once
// LevelGrid: the keys' way through a level-selection panel, as the settings panel's rows have
// theirs (bound by the content's KeyShortcuts). The arrow keys move a focus frame between the open
// level buttons, Left and Right in reading order, Up and Down to the nearest one of the row above
// or below; a level under its lock is passed over, as a tap on it is refused. Enter clicks the
// focused button, as a tap would. The frame stays hidden until the first of those keys on the
// panel, which shows it on the newest open level, so a player who taps sees the grid as before.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/List.h"

namespace prowl::game {

class LevelGrid : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "LevelGrid";

    RefList<SceneObject> buttons;  // the level buttons in reading order, each with a Widget and a Button
    Ref<SceneObject> focus;        // the frame drawn around the focused button, under it

    void onStart() override;
    void FocusLeft() { moveInOrder(-1); }
    void FocusRight() { moveInOrder(1); }
    void FocusUp() { moveToRow(-1); }
    void FocusDown() { moveToRow(1); }
    void FocusPress();

  private:
    // Whether button `i` takes a tap: active, with a Button, and no lock (an active child whose
    // widget takes taps) over it.
    bool isOpen(std::size_t i) const;
    std::vector<std::size_t> openButtons() const;
    // Shows the frame on the newest open level when it is hidden, or on a focused button that has
    // closed since; true when it was shown already, on an open button.
    bool focusShown();
    void moveInOrder(int by);
    // `way` -1: the row above, 1: the row below.
    void moveToRow(int way);
    void showFocus();

    std::optional<std::size_t> focused_;  // empty while the frame is hidden
};

}  // namespace prowl::game
