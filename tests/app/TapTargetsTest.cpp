// The buttons the web build's state hook lists: only those a tap would click, where it would land.

#include <gtest/gtest.h>

#include "app/TapTargets.h"
#include "app/World.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"

using namespace prowl;

namespace {

// Builds a small menu in a scene and asks tapTargets which of its buttons a tap would click. Menu
// supplies the handlers that the buttons name; their bodies are empty because the test reads the
// list and clicks nothing. The buttons differ in their panel, place and state, and the list is
// taken twice, before and after the object covering one of them is switched off.
struct Menu : Component {
    static constexpr std::string_view kClassName = "Menu";
    void Play() {}
    void Level2() {}
};

}  // namespace

TEST(TapTargets, OnlyButtonsATapReachesAreListedInPixels) {
    MemoryStore store;
    World world(store);
    world.engine().classes().add<Menu>().handler("Play", &Menu::Play).handler("Level2", &Menu::Level2);
    Scene& scene = world.engine().resetScene(0, "menu");
    SceneObject& menu = scene.createObject({.name = "Menu"});
    menu.add<Menu>();
    // Makes a button of 200 by 100 units whose click names a handler on the Menu object. The
    // offsets used below are at least 300 apart across or 200 apart down, so no button covers
    // another.
    const auto button = [&](const char* name, SceneObject* parent, Vec2 offset,
                            const char* handler) -> SceneObject& {
        SceneObject& o = scene.createObject({.name = name, .parent = parent});
        Widget& w = o.add<Widget>();
        w.offset = offset;
        w.size = {200, 100};
        o.add<Button>().onClick.push_back({menu, "Menu", handler});
        return o;
    };
    SceneObject& shown = scene.createObject({.name = "MainMenuPanel"});
    shown.add<Panel>().alpha = 1.0f;
    SceneObject& hidden = scene.createObject({.name = "LevelSelectionPanelMOde1"});
    hidden.add<Panel>().alpha = 0.0f;

    button("PlayButton", &shown, {0, 0}, "Play");
    // Left out because its panel has an alpha of 0, though the button itself is enabled.
    button("Level2", &hidden, {0, 200}, "Level2");
    button("Level2Shown", &shown, {300, 0}, "Level2");
    SceneObject& lock = scene.createObject({.name = "Lock", .parent = &shown});
    lock.add<Widget>().offset = {300, 0};  // drawn over the button, and takes its taps
    button("Switched", &shown, {-300, 0}, "Play").get<Button>()->setEnabled(false);

    // The scale turns screen units into pixels: the centre at 640, 360 becomes 320, 180, and a
    // width of 200 becomes 100.
    const nlohmann::json targets = tapTargets(scene, UiScreen{{1280, 720}}, 0.5f);
    ASSERT_EQ(targets.size(), 1u) << targets.dump();
    EXPECT_EQ(targets[0]["object"], "MainMenuPanel/PlayButton");
    EXPECT_EQ(targets[0]["handlers"], nlohmann::json::array({"Menu.Play"}));
    EXPECT_FLOAT_EQ(targets[0]["x"].get<float>(), 320.0f) << "the screen's centre, at half a pixel per unit";
    EXPECT_FLOAT_EQ(targets[0]["y"].get<float>(), 180.0f);
    EXPECT_FLOAT_EQ(targets[0]["width"].get<float>(), 100.0f);

    lock.setActive(false);  // the lock comes off once the level before is won
    // Now PlayButton and Level2Shown are listed; the button in the hidden panel and the disabled
    // one still are not.
    EXPECT_EQ(tapTargets(scene, UiScreen{{1280, 720}}, 0.5f).size(), 2u);
}
