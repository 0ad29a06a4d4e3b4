// The level grid by keys: the focus frame stays hidden until the first key, which shows it on the
// newest open level; the arrows move it between open levels only (Left and Right in reading order,
// Up and Down to the nearest one of the next row) and stop at the grid's edges; Enter opens the
// focused level, as a tap on it does. Built in code as the menu's content is (MenuFixture.h: five
// buttons a row, a lock over each level its progress has not opened).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/LevelGrid.h"
#include "tests/frontend/MenuFixture.h"

using namespace prowl;
using namespace prowl::test;

namespace {

struct LevelGridTest : MenuWorldTest {
    // The first lion's grid after the menu's start, levels 1 to `won` won, with a LevelGrid and its
    // focus frame added as the content has them.
    static game::LevelGrid& start(MenuWorld& menu, IntStore& progress, int won) {
        for (int level = 1; level <= won; ++level) game::recordWin(progress, game::progressSlot(0, level));
        menu.startMenu();
        SceneObject& panel = menu.object(game::menuPanelName(game::levelSelectionOf(0)));
        auto& grid = panel.add<game::LevelGrid>();
        for (int level = 1; level <= 13; ++level)
            grid.buttons.push_back(menu.object(std::string(panel.name()) + "/Level" + std::to_string(level)));
        SceneObject& frame = menu.scene().createObject({.name = "Focus", .parent = &panel});
        frame.add<Widget>().blocksTaps = false;
        grid.focus = frame;
        menu.engine().runFrame();  // its start step
        return grid;
    }
    // The level the frame is around (13: the thirteenth button), 0 while it is hidden.
    static int focusedLevel(const game::LevelGrid& grid) {
        const Widget& frame = grid.focus->require<Widget>();
        if (!frame.enabled()) return 0;
        for (std::size_t i = 0; i < grid.buttons.size(); ++i) {
            const Widget& button = grid.buttons[i]->require<Widget>();
            if (button.offset == frame.offset && frame.size.x > button.size.x) return static_cast<int>(i) + 1;
        }
        return -1;  // somewhere no button is
    }
};

}  // namespace

TEST_F(LevelGridTest, TheArrowsMoveTheFocusBetweenOpenLevelsOnly) {
    struct Case {
        const char* what;
        int won;                        // levels 1 to this one won: one more is open
        std::vector<const char*> keys;  // the grid's handlers, pressed in order
        int focused;                    // then the frame is around this level
    };
    // The fixture's rows: 1-5, 6-10, 11-12 and the thirteenth button under 13.
    const Case cases[] = {
        {"nothing pressed yet", 3, {}, 0},
        {"the first key shows the newest open level", 3, {"FocusLeft"}, 4},
        {"Enter first shows it too", 3, {"FocusPress"}, 4},
        {"Left walks back in reading order", 3, {"FocusRight", "FocusLeft", "FocusLeft"}, 2},
        {"and stops at the first level",
         3,
         {"FocusLeft", "FocusLeft", "FocusLeft", "FocusLeft", "FocusLeft"},
         1},
        {"Right stops at the newest open level", 3, {"FocusLeft", "FocusRight", "FocusRight"}, 4},
        {"a fresh grid: only level 1", 0, {"FocusRight", "FocusRight", "FocusDown", "FocusLeft"}, 1},
        {"Right goes on into the next row", 6, {"FocusLeft", "FocusLeft", "FocusLeft", "FocusRight"}, 6},
        {"Up to the same column", 7, {"FocusUp", "FocusUp"}, 3},
        {"Down back to it", 7, {"FocusUp", "FocusUp", "FocusDown"}, 8},
        {"Down to a row with no open level stays", 7, {"FocusDown", "FocusDown"}, 8},
        {"Down to the nearest in the next row", 11, {"FocusUp", "FocusUp", "FocusLeft", "FocusDown"}, 11},
        {"the thirteenth button, open after level 12", 12, {"FocusDown", "FocusLeft"}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStore fresh;
        MenuWorld menu(fresh);
        game::LevelGrid& grid = start(menu, fresh, c.won);
        for (const char* key : c.keys) ASSERT_TRUE(menu.engine().invokeHandler(grid, key)) << key;
        EXPECT_EQ(focusedLevel(grid), c.focused);
        EXPECT_FALSE(menu.engine().switchPending()) << "moving the focus opens nothing";
    }
}

TEST_F(LevelGridTest, EnterOpensTheFocusedLevelAsATapDoes) {
    MenuWorld menu(store);
    game::LevelGrid& grid = start(menu, store, 4);
    for (const char* key : {"FocusPress", "FocusLeft", "FocusLeft"})
        ASSERT_TRUE(menu.engine().invokeHandler(grid, key));
    ASSERT_EQ(focusedLevel(grid), 3);
    ASSERT_TRUE(menu.engine().invokeHandler(grid, "FocusPress"));
    EXPECT_EQ(findPanel(menu.scene(), "LoadingPanel").alpha, 1.0f);
    menu.engine().runFrame();
    EXPECT_EQ(menu.scene().buildIndex(), 3);
}

TEST_F(LevelGridTest, ALevelLockedAgainIsRefusedAndTheFocusGoesToAnOpenOne) {
    MenuWorld menu(store);
    game::LevelGrid& grid = start(menu, store, 4);
    ASSERT_TRUE(menu.engine().invokeHandler(grid, "FocusPress"));
    ASSERT_EQ(focusedLevel(grid), 5);
    // Its lock back over it (as after a reset of progress, before the menu starts again).
    menu.object(std::string(grid.object().name()) + "/Level5/Lock4").setActive(true);
    ASSERT_TRUE(menu.engine().invokeHandler(grid, "FocusPress"));
    EXPECT_FALSE(menu.engine().switchPending()) << "as a tap on the lock opens nothing";
    EXPECT_EQ(focusedLevel(grid), 4);
}
