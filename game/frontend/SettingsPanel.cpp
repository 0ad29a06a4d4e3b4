/*
 * Shows the settings one page at a time over the panel they were opened from, moves a focus frame
 * through the rows, and clears progress after a confirmation. Panels are swapped through their
 * alpha. page_ and row_ hold the position; rows are read from the page's children at each use, so
 * row_ is checked against the current list before it is followed. Changes are handed to the
 * focused row's own control or button, so no setting's value is kept here.
 */
#include "game/frontend/SettingsPanel.h"

#include "game/shared/ProgressKeys.h"
#include "game/shared/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/store/IntStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SettingControl.h"
#include "platform/ui/Widget.h"

namespace prowl::game {
namespace {

// The focus frame reaches this far beyond its row on every side, in UI units.
constexpr float kFocusMargin = 8.0f;
// The tab of the page shown is solid; the others are dimmed.
constexpr float kShownTabOpacity = 0.95f;
constexpr float kOtherTabOpacity = 0.45f;

}  // namespace

void SettingsPanel::Open() {
    setPanelAlpha(scene(), cameFrom, 0.0f);
    setOwnAlpha(1.0f);
    showPage(0);
}

void SettingsPanel::Close() {
    // The confirmation is hidden too, so closing while it is up does not leave it over the screen
    // that returns.
    resetQuestion->require<Panel>().alpha = 0.0f;
    setOwnAlpha(0.0f);
    setPanelAlpha(scene(), cameFrom, 1.0f);
}

void SettingsPanel::setOwnAlpha(float alpha) {
    object().require<Panel>().alpha = alpha;
}

void SettingsPanel::showPage(std::size_t page) {
    // A page the list does not hold is ignored and the current one stays, so a Page handler beyond
    // the last page does nothing.
    if (page >= pages.size()) return;
    page_ = page;
    // The old row number belongs to another page's rows, so the focus starts at the top.
    row_ = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i]->require<Panel>().alpha = i == page ? 1.0f : 0.0f;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        tabs[i]->require<Widget>().opacity = i == page ? kShownTabOpacity : kOtherTabOpacity;
    showFocus();
}

void SettingsPanel::NextPage() {
    // The test for an empty list also keeps the remainder from dividing by zero; with four pages,
    // index 3 goes on to 0.
    if (!pages.empty()) showPage((page_ + 1) % pages.size());
}

std::vector<SceneObject*> SettingsPanel::rows() const {
    std::vector<SceneObject*> found;
    if (page_ >= pages.size()) return found;
    for (SceneObject* child : pages[page_]->children())
        if (child->activeSelf() && child->get<Widget>()) found.push_back(child);
    return found;
}

SceneObject* SettingsPanel::focusedRow() const {
    const std::vector<SceneObject*> all = rows();
    // Null when the page has no rows or fewer than before; callers must test for it.
    return row_ < all.size() ? all[row_] : nullptr;
}

void SettingsPanel::moveFocus(int by) {
    const int count = static_cast<int>(rows().size());
    if (count == 0) return;
    // Adding count before the last remainder keeps the sum from going negative: with 5 rows, Up
    // from row 0 gives (0 - 1 + 5) % 5 = 4, the last row.
    row_ = static_cast<std::size_t>((static_cast<int>(row_) + by % count + count) % count);
    showFocus();
}

void SettingsPanel::showFocus() {
    Widget& frame = focus->require<Widget>();
    const SceneObject* row = focusedRow();
    const Widget* target = row ? row->get<Widget>() : nullptr;
    frame.setEnabled(target != nullptr);
    if (!target) return;
    frame.anchor = target->anchor;
    frame.offset = target->offset;
    frame.size = target->size + Vec2{2.0f * kFocusMargin};
}

void SettingsPanel::FocusLess() {
    if (SceneObject* row = focusedRow())
        if (auto* control = row->get<SettingControl>()) control->Decrease();
}

void SettingsPanel::FocusMore() {
    if (SceneObject* row = focusedRow())
        if (auto* control = row->get<SettingControl>()) control->Increase();
}

void SettingsPanel::FocusPress() {
    SceneObject* row = focusedRow();
    if (!row) return;
    // A row with a setting control steps forward on a press; its Button, if it has one too, is not
    // clicked.
    if (auto* control = row->get<SettingControl>())
        control->Increase();
    else if (auto* button = row->get<Button>())
        button->click();
}

void SettingsPanel::AskReset() {
    setOwnAlpha(0.0f);
    resetQuestion->require<Panel>().alpha = 1.0f;
}

void SettingsPanel::CancelReset() {
    resetQuestion->require<Panel>().alpha = 0.0f;
    setOwnAlpha(1.0f);
}

void SettingsPanel::ConfirmReset() {
    IntStore& store = engine().service<IntStore>();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string_view key = progressKey(slot);
        // Keys never written stay absent. A slot counts as won only when it holds its own number,
        // so 0 closes it.
        if (store.find(key)) store.set(key, 0);
    }
    engine().log().write("progress reset: every level but the first is closed again");
    CancelReset();
    // The menu opens its level grid at its start; starting it again closes the locks once more.
    if (scene().buildIndex() == kMenuScene) engine().loadScene(kMenuScene);
}

}  // namespace prowl::game
