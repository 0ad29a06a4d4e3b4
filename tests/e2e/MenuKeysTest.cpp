// The menu on the real content by keys alone, from the first start's consent dialog to a level: the
// dialog is answered by Enter or Escape (or the gamepad's south and east buttons), Enter plays and
// picks the lion shown, the arrows move the level grid's focus between the open levels, and Enter
// opens the focused one.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

// Whether the panel or card named `name` is drawn: active under no hidden panel.
bool onScreen(GameRun& run, std::string_view name) {
    if (run.shows(name)) return true;
    const SceneObject* object = run.scene().find(name);
    const Widget* widget = object ? object->get<Widget>() : nullptr;
    return widget && object->activeInHierarchy() && widget->visibleAlpha() > 0.0f;
}

// A first start's consent dialog is answered by keys as by taps: yes goes to the main menu, no to the
// card that says what no means, whose Enter goes on to the menu. (The card lies under the dialog, so
// its BACK has no key: Escape on the dialog would press it too.) Either answer is kept for the next
// start, which opens on the menu.
TEST(MenuKeys, TheConsentDialogIsAnsweredByKeys) {
    struct Case {
        std::vector<const char*> keys;
        const char* shown;  // the panel or card on screen after the keys
    };
    const Case cases[] = {
        {{"Enter"}, "MainMenuPanel"},
        {{"Space"}, "MainMenuPanel"},
        {{"PadSouth"}, "MainMenuPanel"},
        {{"Escape"}, "RefusedCard"},
        {{"Backspace"}, "RefusedCard"},
        {{"PadEast"}, "RefusedCard"},
        {{"Escape", "Escape"}, "RefusedCard"},
        {{"Escape", "Enter"}, "MainMenuPanel"},
        {{"PadEast", "PadSouth"}, "MainMenuPanel"},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const char* key : c.keys) keys += std::string(key) + " ";
        SCOPED_TRACE(keys);
        const test::TempFolder folder;
        const auto store = folder / "store.txt";
        {
            GameRun run({"--store", store.string()});
            run.run(1.0);
            ASSERT_TRUE(onScreen(run, "ConsentDialog"));
            for (const char* key : c.keys) run.press(key);
            run.run(0.5);
            for (const char* place : {"MainMenuPanel", "ConsentDialog", "RefusedCard"})
                EXPECT_EQ(onScreen(run, place), std::string(place) == c.shown) << place;
            EXPECT_FALSE(run.shows("LineSelectionPanel")) << "the key that answers does not play as well";
        }
        GameRun next({"--store", store.string()});
        next.run(1.0);
        EXPECT_TRUE(onScreen(next, "MainMenuPanel"));
        EXPECT_FALSE(onScreen(next, "ConsentDialog"));
    }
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
