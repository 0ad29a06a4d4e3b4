// The settings panel on the real content: reached from the main menu and from the pause screen by
// tap and by keys, every change stored under its own key and applied at once, kept for the next
// start, and progress reset only after the question is answered.

#include <gtest/gtest.h>

#include <filesystem>

#include "game/frontend/MainMenu.h"
#include "game/frontend/SettingsPanel.h"
#include "game/lion/CamFollowLion.h"
#include "platform/audio/Mixer.h"
#include "platform/input/Joystick.h"
#include "platform/ui/SettingControl.h"
#include "platform/ui/UiContrast.h"
#include "platform/ui/Widget.h"
#include "tests/e2e/GameRun.h"
#include "tests/support/TempFolder.h"

namespace prowl {
namespace {

using test::GameRun;

// The menu past the consent question.
void toMainMenu(GameRun& run) {
    // A failed ASSERT returns from this helper alone; the test that called it goes on to its next
    // line.
    ASSERT_TRUE(run.tap("HEYZAPCALL.IACCEPT"));
    run.run(1.0);  // the play button slides in
    ASSERT_TRUE(run.shows("MainMenuPanel"));
}

struct SettingsTest : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so no test sees another's store. The folder
    // stands before the path because members are initialised in order and the path is made from
    // it.
    test::TempFolder folder;
    std::string store = (folder / "store.txt").string();
};

TEST_F(SettingsTest, TheMenusPanelStoresEachChangeAppliesItAtOnceAndKeepsItForTheNextStart) {
    {
        GameRun run({"--store", store});
        toMainMenu(run);
        ASSERT_TRUE(run.tap("SettingsPanel.Open"));
        EXPECT_TRUE(run.shows("SettingsPanel") && run.shows("SoundPage"));
        EXPECT_FALSE(run.shows("MainMenuPanel"));

        ASSERT_TRUE(run.tap("SettingControl.Decrease")) << "the first row: the master volume";
        EXPECT_EQ(run.world().store().find("OptMasterVolume"), 90);
        EXPECT_FLOAT_EQ(run.world().audio().mixer().volume(Bus::Master), 0.9f);

        // Keys: Tab to the view page, Down to the text size, Right to make it larger.
        run.press("Tab");
        run.press("Tab");
        EXPECT_TRUE(run.shows("ViewPage"));
        const auto* panel = run.scene().findComponent<game::SettingsPanel>();
        EXPECT_GT(panel->tabs[2]->get<Widget>()->opacity, panel->tabs[0]->get<Widget>()->opacity)
            << "its tab lit";
        run.press("Down");
        run.press("Right");
        EXPECT_EQ(run.world().store().find("OptTextSize"), 125);
        EXPECT_FLOAT_EQ(run.world().textScale().factor(), 1.25f);
        run.press("Up");
        run.press("Left");
        EXPECT_EQ(run.world().store().find("OptCameraDistance"), 0) << "the camera row: NEAR";
        run.press("Up");  // round to the last row
        run.press("Enter");
        EXPECT_EQ(run.world().store().find("OptHighContrast"), 1);
        run.run(1.0 / 60.0);
        EXPECT_TRUE(run.app().engine().service<UiContrast>().high());

        run.press("Escape");
        EXPECT_FALSE(run.shows("SettingsPanel"));
        EXPECT_TRUE(run.shows("MainMenuPanel"));
    }
    GameRun again({"--store", store, "--scene", "1"});
    EXPECT_FLOAT_EQ(again.world().audio().mixer().volume(Bus::Master), 0.9f);
    EXPECT_FLOAT_EQ(again.world().textScale().factor(), 1.25f);
    const SceneObject* camera = again.scene().find("LionMainCamera");
    const SceneObject* lion = again.scene().find("Lion");
    again.run(3.0);
    const auto* follow = camera->get<game::CamFollowLion>();
    const float flat = glm::length(
        Vec2{camera->position().x - lion->position().x, camera->position().z - lion->position().z});
    EXPECT_NEAR(flat, follow->distance * 0.75f, 0.5f) << "near: three quarters of the usual distance";
}

TEST_F(SettingsTest, ThePauseScreensPanelSetsTheControlsForTheLeftHand) {
    GameRun run({"--scene", "1"});
    SceneObject& stick = *run.scene().find("ETJoyStick");  // found while shown: pausing switches it off
    SceneObject& jump = *run.scene().find("JumpButton");
    ASSERT_TRUE(run.tap("GamePlay.PauseButton"));
    run.press("O");
    EXPECT_TRUE(run.shows("SettingsPanel"));
    EXPECT_FALSE(run.shows("PausedPanel"));
    ASSERT_TRUE(run.tap("SettingsPanel.Page2"));

    const UiScreen screen;
    const Vec2 stickSize = stick.get<Widget>()->size;
    ASSERT_TRUE(run.tap("SettingControl.Increase")) << "the first row: the stick's size";
    run.press("Down");
    run.press("Left");
    run.press("Down");
    run.press("Enter");
    run.press("Down");
    run.press("Left");
    EXPECT_EQ(run.world().store().find("OptStickSize"), 125);
    EXPECT_EQ(run.world().store().find("OptStickDeadZone"), 15);
    EXPECT_EQ(run.world().store().find("OptLeftHanded"), 1);
    EXPECT_EQ(run.world().store().find("OptFloatingStick"), 0);
    run.run(1.0 / 60.0);  // the controls follow the settings from the next frame's input step

    EXPECT_EQ(stick.get<Widget>()->size, stickSize * 1.25f);
    EXPECT_GT(stick.get<Widget>()->rect(screen).centre().x, screen.size.x * 0.5f) << "the stick on the right";
    EXPECT_LT(jump.get<Widget>()->rect(screen).centre().x, screen.size.x * 0.5f);
    EXPECT_FLOAT_EQ(stick.get<Joystick>()->deadZone, 0.15f);
    EXPECT_FALSE(stick.get<Joystick>()->floating);

    run.press("Escape");
    EXPECT_TRUE(run.shows("PausedPanel")) << "back where the panel was opened";
    ASSERT_TRUE(run.tap("GamePlay.ResumeButton"));
    // Fixed: a thumb beside the stick taps nothing and steers nothing.
    const Vec2 beside = stick.get<Widget>()->rect(screen).min - Vec2{20.0f, 20.0f};
    run.world().devices().pointerDown(beside);
    run.run(0.5);
    EXPECT_EQ(stick.get<Joystick>()->stick(), Vec2(0.0f));
}

// A row looks at its value again only once the store or its key has changed since its last look:
// a value stored behind the panel's back, and a row given another key, show from the next frame.
TEST_F(SettingsTest, ARowShowsAValueStoredBehindItsBackAndAnotherKeysValue) {
    GameRun run({"--scene", "1"});
    SettingControl* row = nullptr;
    run.scene().each<SettingControl>([&](SettingControl& c) {
        if (c.setting == "OptMasterVolume") row = &c;
    });
    ASSERT_NE(row, nullptr);
    run.run(2.0 / 60.0);
    EXPECT_EQ(row->value->text, "100%");
    run.world().store().set("OptMasterVolume", 40);
    run.run(1.0 / 60.0);
    EXPECT_EQ(row->value->text, "40%") << "stored behind the panel's back";
    run.world().store().set("OptEffectsVolume", 70);
    run.run(1.0 / 60.0);
    row->setting = "OptEffectsVolume";
    run.run(1.0 / 60.0);
    EXPECT_EQ(row->value->text, "70%") << "another key, the store as it was";
}

TEST_F(SettingsTest, ResettingProgressAsksFirstAndClearsOnlyTheProgressKeys) {
    GameRun run({"--store", store});
    toMainMenu(run);
    IntStore& kept = run.world().store();
    // Two progress keys with different values and one option, written straight to the store, so
    // that the reset has something to clear and something to spare.
    kept.set("PPOne", 1);
    kept.set("PPThirteen", 13);
    kept.set("OptMasterVolume", 40);
    ASSERT_TRUE(run.tap("SettingsPanel.Open"));
    ASSERT_TRUE(run.tap("SettingsPanel.Page4"));
    ASSERT_TRUE(run.tap("SettingsPanel.AskReset"));
    EXPECT_TRUE(run.shows("ResetQuestion"));
    ASSERT_TRUE(run.tap("SettingsPanel.CancelReset"));
    EXPECT_EQ(kept.get("PPOne"), 1) << "kept: the player said no";
    EXPECT_TRUE(run.shows("SettingsPanel"));

    // The question has to be asked again: cancelling closed it and left the panel open.
    ASSERT_TRUE(run.tap("SettingsPanel.AskReset"));
    ASSERT_TRUE(run.tap("SettingsPanel.ConfirmReset"));
    run.run(1.0 / 60.0);  // the menu starts again
    EXPECT_EQ(kept.get("PPOne"), 0);
    EXPECT_EQ(kept.get("PPThirteen"), 0);
    EXPECT_EQ(kept.get("OptMasterVolume"), 40);
    // The test doesn't write this key itself; it comes from the consent tap in toMainMenu. Losing
    // it in the reset would lose the player's answer.
    EXPECT_EQ(kept.get("GDPR"), 1);
    EXPECT_TRUE(run.shows("MainMenuPanel"));
    EXPECT_TRUE(run.scene().findComponent<game::MainMenu>()->levels[0]->activeSelf())
        << "level 2 is locked again";
}

}  // namespace
}  // namespace prowl
