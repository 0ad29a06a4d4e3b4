#pragma once
// SettingsPanel: the player's settings, one panel shared by the menu (opened from the main menu)
// and the levels (opened from the pause screen). It shows one page of rows at a time; each row is a
// SettingControl (its arrows change the setting, stored at once) or a button. The last page resets
// progress behind a confirmation: only the 48 progress keys are cleared, never a setting or the
// consent answer.
//
// Keys and gamepad (bound by the content's KeyShortcuts): Up and Down move the focus between the
// page's rows, Left and Right change the focused row, Enter presses it, Tab and the shoulder
// buttons turn the page, Escape goes back to the screen the panel was opened from.

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/List.h"

namespace prowl {
class Widget;
}

namespace prowl::game {

class SettingsPanel : public Behaviour {
  public:
    static constexpr std::string_view kClassName = "SettingsPanel";

    std::string cameFrom;            // the panel the settings cover, shown again on Close
    RefList<SceneObject> pages;      // each with a Panel; its rows are its children with a Widget
    RefList<SceneObject> tabs;       // entry k opens page k; the page shown has its tab lit
    Ref<SceneObject> focus;          // the frame drawn around the focused row
    Ref<SceneObject> resetQuestion;  // the confirmation panel of a reset

    void Open();
    void Close();
    // Shows page 1..4 of `pages`.
    void Page1() { showPage(0); }
    void Page2() { showPage(1); }
    void Page3() { showPage(2); }
    void Page4() { showPage(3); }
    void NextPage();
    void FocusUp() { moveFocus(-1); }
    void FocusDown() { moveFocus(1); }
    void FocusLess();
    void FocusMore();
    void FocusPress();
    void AskReset();
    // Clears the 48 progress keys; in the menu, the menu starts again so every lock is back.
    void ConfirmReset();
    void CancelReset();

  private:
    void showPage(std::size_t page);
    void moveFocus(int by);
    void showFocus();
    // The rows of the page shown: its children that have a Widget, in order.
    std::vector<SceneObject*> rows() const;
    SceneObject* focusedRow() const;
    void setOwnAlpha(float alpha);

    std::size_t page_ = 0;
    std::size_t row_ = 0;
};

}  // namespace prowl::game
