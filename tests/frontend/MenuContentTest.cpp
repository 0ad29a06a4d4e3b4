// The front end as content binds it: every class, field and handler under the exact name the menu
// scene uses, odd spellings included, and a small menu scene file that loads, binds and plays.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/frontend/MenuFixture.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
using namespace prowl::test;
using nlohmann::json;

namespace {

// The complete binding of one class. The names are matched letter by letter with what content
// files use, so correcting a spelling here or in the class would cut existing scenes off from it.
struct Names {
    const char* className;
    std::vector<const char*> fields;
    std::vector<const char*> handlers;
};

// Each entry has to list all the fields and handlers of its class, since the test compares the
// counts as well. A new field or handler therefore needs its name added here, and an empty list
// states that the class has none.
const std::vector<Names> kBoundNames = {
    {"MainMenu",
     {"levels", "levels13", "PlayButton", "QuitButton"},
     {"Play",
      "LionSelectionbackbutton",
      "Lion1SelecButton",
      "Lion2SelectButton",
      "Lion3SelectButton",
      "Lion4SelectButton",
      "LevelSelectionBackButton",
      "Level1",
      "Level2",
      "Level3",
      "Level4",
      "Level5",
      "Level6",
      "Level7",
      "Level8",
      "Level9",
      "Level10",
      "Level11",
      "Level12",
      "Level13Button",
      "BackCommingSoonPanelButton",
      "Rate",
      "More",
      "Icon1",
      "Twiter",
      "Facebook",
      "Quit"}},
    {"SmoothFollowLionCam",
     {"height", "selectAnimal", "SelectLion", "positionDamping", "LIonName", "LionSpeed",
      "LionforBodychangeTexture1", "LionforHAirChangeTexrure", "Bodytextures1", "Hairtextures1",
      "LionRoarSound", "rotationDamping", "distance"},
     {"RightArrow", "LeftArrow"}},
    {"gdprdialog", {"gdprscence"}, {"IACCEPT", "rejectiongdp", "SHOWDIALOGE", "privacypolicy"}},
    {"HEYZAPCALL",
     {},
     {"IACCEPT", "RejectGdpr", "yesfromrejectiongdp", "nofromrejectiongdp", "PRIVACYPOLICY", "showinerstial",
      "videoad", "rewardedad"}},
    {"Button", {"onClick", "onPress"}, {}},
    {"PositionTween", {"from", "to", "duration", "realTime"}, {}},
};

// The tests build their own World, one of them on files in the temporary folder, so the fixture
// holds just what a World is given: the folder and the store. The game's statics are reset first
// because they outlive a World, and a mode chosen by an earlier test would carry over.
struct MenuContentTest : ::testing::Test {
    void SetUp() override { game::resetGameStatics(); }

    TempFolder folder;
    MemoryStore store;

    void write(const std::string& relativePath, const json& value) {
        const auto path = folder / relativePath;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before anything loads it.
        std::ofstream(path) << value.dump(2);
    }
};

// components and children must be arrays, even for a single entry. nlohmann reads a braced list as
// an object when each element is a pair that starts with a string, and as an array otherwise; so
// one component takes an extra pair of braces around its own, and an object without components
// passes json::array().
json object(const std::string& name, json components, json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// A handler is written as "#Object:Class.handler". The list may name several, and one tap then
// runs them all.
json button(const std::string& name, json offset, json handlers) {
    return object(name, {{{"class", "Widget"}, {"offset", std::move(offset)}, {"size", {200, 100}}},
                         {{"class", "Button"}, {"onClick", std::move(handlers)}}});
}

// The alpha is 1 in the file for each panel, so a 0 found after the first frame was written by the
// menu's start-up and not loaded.
json panel(const std::string& name, json children = json::array()) {
    return object(name, {{{"class", "Panel"}, {"alpha", 1}}, {{"class", "Widget"}, {"size", {1280, 720}}}},
                  std::move(children));
}

// A menu scene file: the controllers, the panels with a few buttons, the locks and the showroom.
json menuScene() {
    json locks = json::array(), coming = json::array(), levels = json::array(), levels13 = json::array();
    // Locks are named by slot, from 1, and the references are added in the same order, so entry 0
    // of levels is Lock1 and entry 47 is Lock48. The order is the meaning here: the menu finds a
    // slot's lock by its position in the list.
    for (int slot = 1; slot <= 48; ++slot) {
        locks.push_back(object("Lock" + std::to_string(slot), {{{"class", "Widget"}, {"icon", "lock"}}}));
        levels.push_back("#Locks/Lock" + std::to_string(slot));
    }
    // One entry for each mode, counted from 0 like the list itself.
    for (int mode = 0; mode < 4; ++mode) {
        coming.push_back(object("Coming" + std::to_string(mode), json::array()));
        levels13.push_back("#Coming/Coming" + std::to_string(mode));
    }
    // Anchors, lions and body textures are made in one loop so that the same position in each list
    // belongs to the same lion. The objects go into the scene while the lists beside them hold
    // only references to them, as "#Anchors/Anchor0".
    json anchors = json::array(), lions = json::array(), anchorRefs = json::array(), lionRefs = json::array();
    json bodies = json::array();
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        anchors.push_back(object("Anchor" + n, json::array()));
        lions.push_back(object("Lion" + n, json::array()));
        anchorRefs.push_back("#Anchors/Anchor" + n);
        lionRefs.push_back("#Lions/Lion" + n);
        bodies.push_back("texture:showroom/body" + n);
    }
    json playButton = button("PlayButton", {0, 0}, {"#Menu:MainMenu.Play"});
    // Added to the button's own components, as the tween moves the offset of the Widget on the
    // same object. It starts 400 away and ends at 0, so the button is at its resting place only
    // once the quarter of a second has passed.
    playButton["components"].push_back({{"class", "PositionTween"},
                                        {"from", {0, 400}},
                                        {"to", {0, 0}},
                                        {"duration", 0.25},
                                        {"realTime", false}});

    // Menu comes first yet refers to locks, a button and a dialog listed after it, so the file
    // also tests that references are resolved whatever the order of the objects. The panel names
    // must match those the menu looks up, with their uneven capitals: "MOde1" but "Mode2".
    json objects = json::array({
        object("Menu", {{{"class", "MainMenu"},
                         {"levels", levels},
                         {"levels13", levels13},
                         {"PlayButton", "#MainMenuPanel/PlayButton"}},
                        {{"class", "HEYZAPCALL"}},
                        {{"class", "gdprdialog"}, {"gdprscence", "#gdprscene/Dialog"}}}),
        object("Locks", json::array(), locks),
        object("Coming", json::array(), coming),
        panel("MainMenuPanel", {playButton}),
        panel("LineSelectionPanel", {button("Lion2", {0, 0}, {"#Menu:MainMenu.Lion2SelectButton"})}),
        panel("LevelSelectionPanelMOde1"),
        panel("LevelSelectionPanelMode2", {button("Level1", {0, 0}, {"#Menu:MainMenu.Level1"})}),
        panel("LevelSelectionPanelMOde3"),
        panel("LevelSelectionPanelMOde4"),
        panel("LoadingPanel"),
        panel("gdprscene",
              {object("Dialog", json::array(),
                      {button("Accept", {0, 0}, {"#Menu:HEYZAPCALL.IACCEPT", "#Menu:gdprdialog.IACCEPT"})})}),
        object("Anchors", json::array(), anchors),
        object("Lions", json::array(), lions),
        object("LionName", {{{"class", "Label"}}}),
        object("LionSpeed", {{{"class", "Label"}}}),
        object("Roar", {{{"class", "AudioSource"}, {"sound", "lion/roar"}}}),
        object("ShowroomCamera", {{{"class", "SmoothFollowLionCam"},
                                   {"height", 2},
                                   {"distance", 6},
                                   {"positionDamping", 4},
                                   {"rotationDamping", 90},
                                   {"selectAnimal", anchorRefs},
                                   {"SelectLion", lionRefs},
                                   {"LIonName", "#LionName"},
                                   {"LionSpeed", "#LionSpeed"},
                                   {"LionforBodychangeTexture1", "material:showroom/body"},
                                   {"LionforHAirChangeTexrure", "material:showroom/mane"},
                                   {"Bodytextures1", bodies},
                                   {"Hairtextures1", {"texture:showroom/mane0", "texture:showroom/mane1"}},
                                   {"LionRoarSound", "#Roar"}}}),
    });
    return {{"name", "Menu"}, {"objects", objects}};
}

}  // namespace

TEST_F(MenuContentTest, EveryNameTheMenuBindsIsRegistered) {
    World world(store);
    const ClassRegistry& classes = world.engine().classes();
    for (const Names& names : kBoundNames) {
        SCOPED_TRACE(names.className);
        const ClassInfo* info = classes.find(names.className);
        // Stops the whole test, not just this class, because the lines below follow the pointer.
        ASSERT_NE(info, nullptr);
        for (const char* field : names.fields) EXPECT_NE(info->field(field), nullptr) << field;
        for (const char* handler : names.handlers) EXPECT_NE(info->handler(handler), nullptr) << handler;
        // With each listed name found and the counts equal, the class has no field beyond the
        // list. The lookups alone would not notice an extra one.
        EXPECT_EQ(info->fields.size(), names.fields.size()) << "a field content must not set";
        EXPECT_EQ(info->handlers.size(), names.handlers.size());
    }
}

TEST_F(MenuContentTest, AMenuSceneFileLoadsBindsAndPlays) {
    // The scene's "texture:showroom/body0" is the file textures/showroom/body0.json under the
    // content root, and materials follow the same pattern. A texture added to menuScene() needs
    // its id in this list.
    for (const char* id : {"body0", "body1", "body2", "body3", "mane0", "mane1"})
        write(std::string("textures/showroom/") + id + ".json",
              {{"pattern", "solid"}, {"base", {0.8, 0.6, 0.3}}});
    write("materials/showroom/body.json", {{"color", {1, 1, 1}}});
    write("materials/showroom/mane.json", {{"color", {1, 1, 1}}});
    write("scenes/menu.json", menuScene());

    // The content root is the temporary folder, so the World must be made with it for the scene
    // and its textures to be found there.
    World world(store, {.contentRoot = folder.path()});
    Engine& engine = world.engine();
    engine.adoptScene(world.content().loadSceneFile("scenes/menu.json", 0));
    // Taken after adoptScene(), which puts the loaded scene in place of the engine's former one.
    Scene& scene = engine.scene();
    engine.runFrame();

    auto& menu = *scene.findComponent<game::MainMenu>();
    EXPECT_EQ(menu.levels.size(), 48u);
    EXPECT_EQ(menu.levels13.size(), 4u);
    // The store is empty, so the start-up leaves the consent panel, the last of the eight, as the
    // one showing.
    EXPECT_EQ(panelAlphas(scene), (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 1}));
    // The file gives this label no text; the showroom's controller filled it in for the first lion
    // during the frame above.
    EXPECT_EQ(scene.find("LionName")->get<Label>()->text, "ACHASHVEROSH");

    UiInput input;
    // The rect is worked out at each call, so a tap lands where the widget is at that moment, even
    // if a tween has moved it since the start.
    auto centreOf = [&](std::string_view path) {
        return scene.findPath(path)->get<Widget>()->rect(kScreen).centre();
    };
    // One tap runs both handlers bound to the button, those of HEYZAPCALL and gdprdialog.
    ASSERT_TRUE(input.tap(scene, centreOf("gdprscene/Dialog/Accept"), kScreen));
    EXPECT_EQ(store.get(game::kConsentKey), 1);
    EXPECT_TRUE(world.ads().consentGranted());
    // Gives the play button time to finish its slide before its centre is tapped.
    engine.runFrames(20);
    ASSERT_TRUE(input.tap(scene, centreOf("MainMenuPanel/PlayButton"), kScreen));
    ASSERT_TRUE(input.tap(scene, centreOf("LineSelectionPanel/Lion2"), kScreen));
    // The second lion is mode 1, as modes count from 0, while the panel that opens for it carries
    // the number 2.
    EXPECT_EQ(game::MainMenu::selectLiontexture, 1);
    EXPECT_EQ(findPanel(scene, "LevelSelectionPanelMode2").alpha, 1.0f);

    // Called by name, since this scene has no button for the arrow. It moves the showroom on from
    // the first lion to the second, and the frame after it lets the controller update before the
    // labels are read.
    ASSERT_TRUE(engine.invokeHandler(*scene.findComponent<game::SmoothFollowLionCam>(), "RightArrow"));
    engine.runFrame();
    EXPECT_EQ(scene.find("LionSpeed")->get<Label>()->text, "60km/h");
    EXPECT_TRUE(scene.find("Roar")->get<AudioSource>()->mute);
}
