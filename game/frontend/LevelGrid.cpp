/*
 * Moves a focus frame over the level buttons a tap would reach, and clicks the one it stands on.
 * Each key handler first asks focusShown() whether focused_ still names an open button, and goes
 * on only if it does. Which buttons are open is worked out afresh from the scene at each key, so a
 * lock or panel that changed in between needs no notice here. The one thing kept between keys is
 * focused_, which showFocus() carries over to the frame.
 */
#include "game/frontend/LevelGrid.h"

#include <cmath>
#include <limits>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace prowl::game {
namespace {

// The focus frame reaches this far beyond its button on every side, in UI units.
constexpr float kFocusMargin = 8.0f;

}  // namespace

void LevelGrid::onStart() {
    focus->require<Widget>().setEnabled(false);
}

bool LevelGrid::isOpen(std::size_t i) const {
    const SceneObject& button = buttons[i].require();
    if (!button.activeInHierarchy() || !button.get<Button>() || !button.get<Widget>()) return false;
    for (const SceneObject* child : button.children()) {
        // Only direct children that are switched on are looked at, so switching the lock object
        // off is enough to open its button.
        const Widget* lock = child->activeSelf() ? child->get<Widget>() : nullptr;
        if (lock && lock->enabled() && lock->blocksTaps) return false;
    }
    return true;
}

std::vector<std::size_t> LevelGrid::openButtons() const {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (isOpen(i)) open.push_back(i);
    return open;
}

bool LevelGrid::focusShown() {
    if (focused_ && isOpen(*focused_)) return true;
    const std::vector<std::size_t> open = openButtons();
    if (open.empty()) {
        focused_.reset();
    } else {
        // openButtons() collects in ascending order, so with entries 0, 1 and 2 open the frame
        // lands on 2.
        focused_ = open.back();
    }
    showFocus();
    return false;
}

void LevelGrid::moveInOrder(int by) {
    if (!focusShown()) return;
    const std::vector<std::size_t> open = openButtons();
    for (std::size_t k = 0; k < open.size(); ++k) {
        if (open[k] != *focused_) continue;
        // Signed, because Left on the first open button gives -1; a result outside the list leaves
        // the focus where it is instead of wrapping.
        const auto next = static_cast<std::ptrdiff_t>(k) + by;
        if (next >= 0 && next < static_cast<std::ptrdiff_t>(open.size()))
            focused_ = open[static_cast<std::size_t>(next)];
        break;
    }
    showFocus();
}

void LevelGrid::moveToRow(int way) {
    if (!focusShown()) return;
    // The grid's buttons share one anchor, so their offsets place them against each other.
    const Vec2 from = buttons[*focused_]->require<Widget>().offset;
    std::optional<std::size_t> best;
    float bestRow = std::numeric_limits<float>::max(), bestAcross = std::numeric_limits<float>::max();
    for (const std::size_t i : openButtons()) {
        const Vec2 at = buttons[i]->require<Widget>().offset;
        // The factor makes distances in the wanted direction positive: going up (-1) from y 200, a
        // button at y 100 gives 100 and one at y 300 gives -100.
        const float rowDistance = (at.y - from.y) * static_cast<float>(way);
        if (rowDistance <= 0.0f) continue;  // the same row, or the other way
        const float across = std::abs(at.x - from.x);
        // The nearest row wins first; sideways distance decides only between buttons at exactly
        // the same height, and on a full tie the earlier button stays.
        if (rowDistance < bestRow || (rowDistance == bestRow && across < bestAcross)) {
            best = i;
            bestRow = rowDistance;
            bestAcross = across;
        }
    }
    if (best) focused_ = best;
    showFocus();
}

void LevelGrid::FocusPress() {
    if (!focusShown()) return;
    buttons[*focused_]->require<Button>().click();
}

void LevelGrid::showFocus() {
    Widget& frame = focus->require<Widget>();
    frame.setEnabled(focused_.has_value());
    if (!focused_) return;
    const Widget& button = buttons[*focused_]->require<Widget>();
    frame.anchor = button.anchor;
    frame.offset = button.offset;
    frame.size = button.size + Vec2{2.0f * kFocusMargin};
}

}  // namespace prowl::game
