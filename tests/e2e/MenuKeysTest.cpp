// The menu on the real content by keys alone, from the main menu to a level: Enter plays and picks
// the lion shown, the arrows move the level grid's focus between the open levels, and Enter opens
// the focused one.

#include <gtest/gtest.h>

#include <string>

#include "game/frontend/LevelGrid.h"
#include "platform/store/StoreFormat.h"
#include "platform/ui/Widget.h"
#include "tests/e2e/GameRun.h"
#include "tests/support/TempFolder.h"

namespace prowl {
namespace {

using test::GameRun;

// The level whose button the first lion's grid has its focus frame around; 0 while it is hidden.
int focusedLevel(GameRun& run) {
    const auto* grid = run.scene().findComponent<game::LevelGrid>();
    const Widget& frame = grid->focus->require<Widget>();
    if (!frame.enabled()) return 0;
    for (std::size_t i = 0; i < grid->buttons.size(); ++i)
        if (grid->buttons[i]->require<Widget>().offset == frame.offset) return static_cast<int>(i) + 1;
    return -1;
}

TEST(MenuKeys, TheLevelGridIsPlayedByKeysAsByTaps) {
    const test::TempFolder folder;
    const auto store = folder / "store.txt";
    // Consent given, the first lion's levels 1 and 2 won: levels 1 to 3 are open.
    test::writeBytes(store, formatStore({{"GDPR", 1}, {"PPOne", 1}, {"PPTwo", 2}}));
    GameRun run({"--store", store.string()});
    run.run(1.0);
    ASSERT_TRUE(run.shows("MainMenuPanel"));
    run.press("Enter");
    ASSERT_TRUE(run.shows("LineSelectionPanel"));
    run.press("Enter");
    ASSERT_TRUE(run.shows("LevelSelectionPanelMOde1")) << "the first lion, the one shown first";
    EXPECT_EQ(focusedLevel(run), 0) << "no frame until a key asks for it";

    run.press("Right");
    EXPECT_EQ(focusedLevel(run), 3) << "the newest open level";
    run.press("Right");
    run.press("Down");
    EXPECT_EQ(focusedLevel(run), 3) << "the levels right of it and below it are locked";
    run.press("Left");
    EXPECT_EQ(focusedLevel(run), 2);
    run.press("Enter");
    EXPECT_TRUE(run.shows("LoadingPanel"));
    run.run(0.1);
    EXPECT_EQ(run.scene().buildIndex(), 2);
}

}  // namespace
}  // namespace prowl
