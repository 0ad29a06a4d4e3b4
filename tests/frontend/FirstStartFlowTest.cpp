// The whole first start, played by taps at the buttons' rects: the consent panel, accept, the main
// menu, play, a lion, a locked level and an open one, and the switch to that level in the chosen
// mode. A second start with the same store opens on the main menu, with the level won in between
// opened.

#include <gtest/gtest.h>

#include "tests/frontend/MenuFixture.h"

using namespace prowl;
using namespace prowl::test;
using game::MainMenu;

namespace {

const std::vector<float> kLionSelectionShown = {0, 1, 0, 0, 0, 0, 0, 0};
const std::vector<float> kLevelsOfModeTwoShown = {0, 0, 0, 0, 1, 0, 0, 0};
const std::vector<float> kLoadingShown = {0, 0, 0, 0, 0, 0, 1, 0};

struct FirstStartFlowTest : ::testing::Test {
    void SetUp() override { game::resetGameStatics(); }
    MemoryStore store;
};

}  // namespace

TEST_F(FirstStartFlowTest, FromConsentToALevelByTapsThenStraightToTheMainMenu) {
    {
        MenuWorld first(store);
        first.startMenu();
        ASSERT_EQ(panelAlphas(first.scene()), kConsentShown);
        first.engine().runFrames(60);  // the play button has slid in, under the consent panel
        first.tap("MainMenuPanel/PlayButton");
        EXPECT_EQ(panelAlphas(first.scene()), kConsentShown) << "the hidden main menu takes no tap";

        ASSERT_TRUE(first.tap("gdprscene/Dialog/AcceptButton"));
        EXPECT_EQ(panelAlphas(first.scene()), kMainMenuShown);
        EXPECT_EQ(store.get(game::kConsentKey), 1);
        EXPECT_TRUE(first.world.ads().consentGranted());
        EXPECT_FALSE(first.object("gdprscene/Dialog").activeSelf());

        ASSERT_TRUE(first.tap("MainMenuPanel/PlayButton"));
        EXPECT_EQ(panelAlphas(first.scene()), kLionSelectionShown);

        ASSERT_TRUE(first.tap("LineSelectionPanel/Lion3Button"));
        EXPECT_EQ(panelAlphas(first.scene()), kLevelsOfModeTwoShown);
        EXPECT_EQ(MainMenu::selectLiontexture, 2);

        ASSERT_TRUE(first.tap("LevelSelectionPanelMOde3/Level5")) << "the lock takes the tap";
        EXPECT_FALSE(first.engine().switchPending());
        EXPECT_EQ(panelAlphas(first.scene()), kLevelsOfModeTwoShown);

        ASSERT_TRUE(first.tap("LevelSelectionPanelMOde3/Level1"));
        EXPECT_TRUE(first.engine().switchPending());
        EXPECT_EQ(panelAlphas(first.scene()), kLoadingShown);
        first.engine().runFrame();
        EXPECT_EQ(first.scene().buildIndex(), 1);
        EXPECT_EQ(MainMenu::selectLiontexture, 2);
    }

    // Level 4 won with this lion before the game ended; the next start opens level 5 for it.
    game::recordWin(store, game::progressSlot(2, 4));
    MenuWorld next(store);
    next.startMenu();
    EXPECT_EQ(panelAlphas(next.scene()), kMainMenuShown);
    EXPECT_FALSE(next.object("gdprscene/Dialog").activeSelf());
    EXPECT_EQ(MainMenu::selectLiontexture, 2) << "the mode lives as long as the process";

    next.engine().runFrames(60);
    ASSERT_TRUE(next.tap("MainMenuPanel/PlayButton"));
    ASSERT_TRUE(next.tap("LineSelectionPanel/Lion3Button"));
    ASSERT_TRUE(next.tap("LevelSelectionPanelMOde3/Level5"));
    next.engine().runFrame();
    EXPECT_EQ(next.scene().buildIndex(), 5);
    EXPECT_EQ(MainMenu::selectLiontexture, 2);
}
