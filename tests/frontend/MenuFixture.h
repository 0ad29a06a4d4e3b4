#pragma once
// The menu scene built in code, shaped as the menu's content is: the seven menu panels and the
// consent panel (each a full-screen widget), their buttons bound to the menu's handlers, a lock
// over every level button that progress opens, the controller object with MainMenu, HEYZAPCALL and
// gdprdialog, and the lion showroom. Tests tap the buttons at their rects through UiInput or call
// the handlers by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/World.h"
#include "game/GameClasses.h"
#include "game/frontend/HEYZAPCALL.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuPanels.h"
#include "game/frontend/SmoothFollowLionCam.h"
#include "game/frontend/gdprdialog.h"
#include "game/shared/ProgressKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"
#include "tests/support/FaultCheck.h"

namespace prowl::test {

inline const UiScreen kScreen{};  // 1280 x 720 UI units

// The world the menu's scenes are built in, its store in memory: each test starts with the
// process-wide values of a new game and ends failed if a call stopped at a fault it did not expect.
struct MenuWorldTest : ::testing::Test, FaultCheck {
    void SetUp() override { game::resetGameStatics(); }
    void TearDown() override { checkFaults(engine); }

    MemoryStore store;
    World world{store};
    Engine& engine = world.engine();
};

// Every panel of the menu scene, the seven menu panels in table order, then the consent panel.
inline std::vector<std::string_view> allPanelNames() {
    std::vector<std::string_view> names(game::kMenuPanelNames.begin(), game::kMenuPanelNames.end());
    names.push_back(game::kConsentPanelName);
    return names;
}

// The showroom: a camera with SmoothFollowLionCam, four anchors and lion models, two labels, two
// shared materials with their textures and the roar.
struct Showroom {
    SceneObject* camera = nullptr;
    game::SmoothFollowLionCam* cam = nullptr;
    std::vector<SceneObject*> anchors;
    std::vector<SceneObject*> lions;
    Label* name = nullptr;
    Label* speed = nullptr;
    std::shared_ptr<Material> body = std::make_shared<Material>();
    std::shared_ptr<Material> mane = std::make_shared<Material>();
    std::vector<std::shared_ptr<Texture>> bodyTextures;
    std::vector<std::shared_ptr<Texture>> maneTextures;
    AudioSource* roar = nullptr;
};

inline std::shared_ptr<Texture> texture(const std::string& id) {
    auto t = std::make_shared<Texture>();
    t->id = "texture:" + id;
    return t;
}

inline Showroom buildShowroom(Scene& scene) {
    Showroom s;
    s.camera = &scene.createObject({.name = "ShowroomCamera", .position = {0, 3, -10}});
    for (int i = 0; i < 4; ++i) {
        const float x = 8.0f * static_cast<float>(i);
        s.anchors.push_back(
            &scene.createObject({.name = "Anchor" + std::to_string(i),
                                 .position = {x, 0, 0},
                                 .rotation = fromEuler({0, 30.0f * static_cast<float>(i), 0})}));
        s.lions.push_back(&scene.createObject({.name = "Lion" + std::to_string(i), .position = {x, 0, 0}}));
        s.bodyTextures.push_back(texture("showroom/body" + std::to_string(i)));
    }
    s.maneTextures = {texture("showroom/mane0"), texture("showroom/mane1")};
    s.name = &scene.createObject({.name = "LionName"}).add<Label>();
    s.speed = &scene.createObject({.name = "LionSpeed"}).add<Label>();
    s.roar = &scene.createObject({.name = "Roar"}).add<AudioSource>();
    s.roar->sound = "lion/roar";

    auto& cam = s.camera->add<game::SmoothFollowLionCam>();
    cam.height = 2.0f;
    cam.distance = 6.0f;
    cam.positionDamping = 4.0f;
    cam.rotationDamping = 90.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        cam.selectAnimal.push_back(*s.anchors[i]);
        cam.SelectLion.push_back(*s.lions[i]);
        cam.Bodytextures1.push_back(s.bodyTextures[i]);
    }
    for (const auto& t : s.maneTextures) cam.Hairtextures1.push_back(t);
    cam.LIonName = *s.name;
    cam.LionSpeed = *s.speed;
    cam.LionforBodychangeTexture1 = s.body;
    cam.LionforHAirChangeTexrure = s.mane;
    cam.LionRoarSound = s.roar->object();
    s.cam = &cam;
    return s;
}

struct MenuObjects {
    SceneObject* controller = nullptr;
    game::MainMenu* menu = nullptr;
    game::HEYZAPCALL* consentPanels = nullptr;
    game::gdprdialog* dialog = nullptr;
    SceneObject* dialogObject = nullptr;
    SceneObject* playButton = nullptr;
    std::vector<SceneObject*> locks;    // entry k over the button slot k + 1 opens
    std::vector<SceneObject*> locks13;  // one on each thirteenth button
    Showroom showroom;
};

// A full-screen panel at `alpha`.
inline SceneObject& addPanel(Scene& scene, std::string_view name, float alpha) {
    SceneObject& panel = scene.createObject({.name = std::string(name)});
    panel.add<Panel>().alpha = alpha;
    Widget& background = panel.add<Widget>();
    background.size = kScreen.size;
    background.opacity = 0.6f;
    return panel;
}

// A widget of 100 x 80 units at `offset` from the screen's centre.
inline Widget& addWidget(SceneObject& object, Vec2 offset) {
    Widget& widget = object.add<Widget>();
    widget.offset = offset;
    widget.size = {100.0f, 80.0f};
    return widget;
}

// A button at `offset` calling the handlers, in order, of the controller object.
inline SceneObject& addButton(Scene& scene, SceneObject& parent, const std::string& name, Vec2 offset,
                              SceneObject& controller,
                              const std::vector<std::pair<std::string, std::string>>& handlers) {
    SceneObject& object = scene.createObject({.name = name, .parent = &parent});
    addWidget(object, offset);
    Button& button = object.add<Button>();
    for (auto& [className, method] : handlers) button.onClick.push_back({controller, className, method});
    return object;
}

// A lock (a widget that takes taps, with no button) drawn over `button`.
inline SceneObject& addLock(Scene& scene, SceneObject& button, const std::string& name) {
    SceneObject& lock = scene.createObject({.name = name, .parent = &button});
    addWidget(lock, button.get<Widget>()->offset).icon = "lock";
    return lock;
}

inline Vec2 levelButtonOffset(int level) {
    const int column = (level - 1) % 5;
    const int row = (level - 1) / 5;
    return {150.0f * static_cast<float>(column - 2), 150.0f * static_cast<float>(row - 1)};
}

// The menu scene; every panel starts at `panelAlpha`.
inline MenuObjects buildMenu(Scene& scene, float panelAlpha = 1.0f) {
    MenuObjects m;
    m.controller = &scene.createObject({.name = "Menu"});
    m.menu = &m.controller->add<game::MainMenu>();
    m.consentPanels = &m.controller->add<game::HEYZAPCALL>();
    m.dialog = &m.controller->add<game::gdprdialog>();
    SceneObject& c = *m.controller;

    SceneObject& main = addPanel(scene, "MainMenuPanel", panelAlpha);
    m.playButton = &addButton(scene, main, "PlayButton", {0, 0}, c, {{"MainMenu", "Play"}});
    PositionTween& tween = m.playButton->add<PositionTween>();
    tween.from = {0, 400};
    tween.to = {0, 0};
    addButton(scene, main, "RateButton", {-450, 250}, c, {{"MainMenu", "Rate"}});
    addButton(scene, main, "MoreButton", {-150, 250}, c, {{"MainMenu", "More"}});
    addButton(scene, main, "IconButton", {150, 250}, c, {{"MainMenu", "Icon1"}});
    addButton(scene, main, "TwitterButton", {450, 250}, c, {{"MainMenu", "Twiter"}});

    SceneObject& lions = addPanel(scene, "LineSelectionPanel", panelAlpha);
    const char* lionHandlers[] = {"Lion1SelecButton", "Lion2SelectButton", "Lion3SelectButton",
                                  "Lion4SelectButton"};
    for (int mode = 0; mode < 4; ++mode)
        addButton(scene, lions, "Lion" + std::to_string(mode + 1) + "Button",
                  {-450.0f + 300.0f * static_cast<float>(mode), 0}, c, {{"MainMenu", lionHandlers[mode]}});
    addButton(scene, lions, "BackButton", {-550, -300}, c, {{"MainMenu", "LionSelectionbackbutton"}});

    for (int mode = 0; mode < 4; ++mode) {
        SceneObject& panel = addPanel(scene, game::menuPanelName(game::levelSelectionOf(mode)), panelAlpha);
        std::vector<SceneObject*> buttons;
        for (int level = 1; level <= 12; ++level)
            buttons.push_back(&addButton(scene, panel, "Level" + std::to_string(level),
                                         levelButtonOffset(level), c,
                                         {{"MainMenu", "Level" + std::to_string(level)}}));
        SceneObject& thirteenth =
            addButton(scene, panel, "Level13", levelButtonOffset(13), c, {{"MainMenu", "Level13Button"}});
        buttons.push_back(&thirteenth);
        addButton(scene, panel, "BackButton", {-550, -300}, c, {{"MainMenu", "LevelSelectionBackButton"}});
        // Winning level L opens button L + 1; winning level 12 opens the thirteenth button. The
        // locks go in slot order: mode by mode, level by level.
        for (int level = 1; level <= 12; ++level) {
            const int slot = game::progressSlot(mode, level);
            SceneObject& opened = *buttons[static_cast<std::size_t>(level)];
            m.locks.push_back(&addLock(scene, opened, "Lock" + std::to_string(slot)));
        }
        m.locks13.push_back(&addLock(scene, thirteenth, "ComingSoon" + std::to_string(mode)));
    }
    addPanel(scene, "LoadingPanel", panelAlpha);

    SceneObject& consent = addPanel(scene, game::kConsentPanelName, panelAlpha);
    m.dialogObject = &scene.createObject({.name = "Dialog", .parent = &consent});
    addButton(scene, *m.dialogObject, "AcceptButton", {-300, 200}, c,
              {{"HEYZAPCALL", "IACCEPT"}, {"gdprdialog", "IACCEPT"}});
    addButton(scene, *m.dialogObject, "RejectButton", {0, 200}, c, {{"gdprdialog", "rejectiongdp"}});
    addButton(scene, *m.dialogObject, "NotNowButton", {300, 200}, c, {{"HEYZAPCALL", "nofromrejectiongdp"}});

    for (SceneObject* lock : m.locks) m.menu->levels.push_back(*lock);
    for (SceneObject* lock : m.locks13) m.menu->levels13.push_back(*lock);
    m.menu->PlayButton = *m.playButton;
    m.dialog->gdprscence = *m.dialogObject;

    m.showroom = buildShowroom(scene);
    return m;
}

// Panel alphas in allPanelNames() order: the seven menu panels, then the consent panel.
inline const std::vector<float> kConsentShown = {0, 0, 0, 0, 0, 0, 0, 1};
inline const std::vector<float> kMainMenuShown = {1, 0, 0, 0, 0, 0, 0, 0};
// An alpha no arrangement sets, to see which panels a step leaves alone.
inline constexpr float kUntouched = 0.5f;

// The alpha of every panel, in allPanelNames() order.
inline std::vector<float> panelAlphas(Scene& scene) {
    std::vector<float> alphas;
    for (std::string_view name : allPanelNames()) alphas.push_back(findPanel(scene, name).alpha);
    return alphas;
}

inline void setAllPanels(Scene& scene, float alpha) {
    for (std::string_view name : allPanelNames()) setPanelAlpha(scene, name, alpha);
}

// A world with the store and a scene source: index 0 is the menu built in code, any other index a
// level scene holding one object named after it.
struct MenuWorld {
    explicit MenuWorld(IntStore& store) : world(store) {
        world.engine().setSceneSource([](Engine& engine, int index, std::string&) {
            auto scene = std::make_unique<Scene>(engine, index, index == 0 ? "menu" : "level");
            if (index == 0)
                buildMenu(*scene);
            else
                scene->createObject({.name = "Level" + std::to_string(index) + "Ground"});
            return scene;
        });
    }
    Engine& engine() { return world.engine(); }
    Scene& scene() { return world.engine().scene(); }
    // The menu as the game starts it: loaded, then its first frame (the start steps).
    void startMenu() {
        world.engine().loadSceneNow(0);
        world.engine().runFrame();
    }
    SceneObject& object(std::string_view path) {
        SceneObject* o = scene().findPath(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    // Taps the middle of the widget at `path` through the UI's tap routing.
    bool tap(std::string_view path) {
        return input.tap(scene(), object(path).get<Widget>()->rect(kScreen).centre(), kScreen);
    }

    World world;
    UiInput input;
};

}  // namespace prowl::test
