#pragma once
// A small level scene built in code, laid out as the level scenes are: the UI camera object with
// GamePlay and its audio source, the five panels with the counter, the hint and the hunger bar,
// the lion with its Animation clips, LionControl and two skins, the joystick bound to the lion's
// handlers by name, the main camera with the follow and the orbit camera, and the minimap.
// LevelTest builds it through the engine's scene source, so a scene load (Restart, Next) builds
// it again at the new index.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/World.h"
#include "game/GameClasses.h"
#include "game/levelplay/GamePlay.h"
#include "game/lion/CAMRotateArroundLion.h"
#include "game/lion/CamFollowLion.h"
#include "game/lion/LionControl.h"
#include "game/prey/TargetScript.h"
#include "game/shared/SceneNames.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Joystick.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/Panel.h"
#include "tests/support/FaultCheck.h"
#include "tests/support/GameSeconds.h"

namespace prowl::game::testing {

inline constexpr const char* kScreens[] = {"GamePlayPanel", "PausedPanel", "LaveledFailed", "LaveledSuccess"};
// What LevelScene::screens() gives with one screen shown, or none.
inline const std::vector<float> kInPlay = {1, 0, 0, 0};
inline const std::vector<float> kPaused = {0, 1, 0, 0};
inline const std::vector<float> kFailed = {0, 0, 1, 0};
inline const std::vector<float> kSuccess = {0, 0, 0, 1};
inline const std::vector<float> kNone = {0, 0, 0, 0};
inline constexpr const char* kHintPanel = "CloudeHintPanel";

inline std::shared_ptr<Clip> makeClip(const std::string& name) {
    auto clip = std::make_shared<Clip>();
    clip->name = name;
    clip->id = "clip:lion/" + name;
    return clip;
}

struct LevelScene {
    explicit LevelScene(Scene& s) : scene(s) {
        for (const char* name : kScreens) panel(name);
        panel(kHintPanel);
        uiCamera.add<AudioSource>();
        SceneObject& inPlay = *scene.find("GamePlayPanel");
        counter = &scene.createObject({.name = "EnemyesLabel", .parent = &inPlay}).add<Label>();
        bar = &scene.createObject({.name = "Bloodbar", .parent = &inPlay}).add<Sprite>();
        hint = &scene.createObject({.name = "HintLabel", .parent = scene.find(kHintPanel)}).add<Label>();

        for (const char* name : {"idle", "walk", "run", "jump", "JumpAttack", "bite", "die"})
            clips[name] = makeClip(name);
        animation = &lion.add<Animation>();
        for (auto& [name, clip] : clips) animation->clips.push_back(clip);
        lionControl = &lion.add<LionControl>();
        lionControl->idle = clips["idle"];
        lionControl->walk = clips["walk"];
        lionControl->run = clips["run"];
        lionControl->jump = clips["jump"];
        lionControl->JumpAttack = clips["JumpAttack"];
        lionControl->bite = clips["bite"];
        lionControl->JoyStick = joystickObject;

        joystick = &joystickObject.add<Joystick>();
        joystick->target = lion;
        const auto bind = [&](const char* method) { return HandlerRef{lion, "LionControl", method}; };
        joystick->onUp = bind("JoyStickMoveUP");
        joystick->onDown = bind("JoyStickMoveDown");
        joystick->onLeft = bind("JoyStickMoveLeft");
        joystick->onRight = bind("JoyStickMoveRight");
        joystick->onRelease = bind("JoyStickPressedEnd");

        follow = &camera.add<CamFollowLion>();
        follow->target = lion;
        follow->rotationDamping = 3.0f;
        follow->heightDamping = 3.0f;
        orbit = &camera.add<CAMRotateArroundLion>();
        orbit->target = lion;
        orbit->setEnabled(false);
        minimap.add<Minimap>().player = lion;

        skin = std::make_shared<Material>();
        for (int i = 0; i < 4; ++i) {
            auto texture = std::make_shared<Texture>();
            texture->id = "texture:lion/skin" + std::to_string(i);
            skins.push_back(texture);
        }

        gamePlay = &uiCamera.add<GamePlay>();
        gamePlay->LionforchangeTexture = skin;
        for (auto& texture : skins) gamePlay->Liontextures.push_back(texture);
        gamePlay->ChildLion = childLion;
        gamePlay->ChildLioness = childLioness;
        gamePlay->LionMainCamera = camera;
        gamePlay->ETJoyStick = joystickObject;
        gamePlay->Die = clips["die"];
        gamePlay->Lion = lion;
        gamePlay->playerBloodbar = *bar;
        gamePlay->EnemyesLabel = *counter;
        gamePlay->HintLabel = *hint;
        gamePlay->MAPSystemOBJ = minimap;
    }

    Panel& panel(const char* name) {
        if (SceneObject* o = scene.find(name)) return *o->get<Panel>();
        Panel& p = scene.createObject({.name = name}).add<Panel>();
        p.alpha = 0.5f;  // neither shown nor hidden until the level sets it
        return p;
    }
    float alpha(const char* name) { return panel(name).alpha; }
    // The alphas of "GamePlayPanel", "PausedPanel", "LaveledFailed", "LaveledSuccess".
    std::vector<float> screens() {
        std::vector<float> alphas;
        for (const char* name : kScreens) alphas.push_back(alpha(name));
        return alphas;
    }
    bool muted() const { return uiCamera.get<AudioSource>()->mute; }

    Scene& scene;
    SceneObject& uiCamera = scene.createObject({.name = std::string(UiCameraObjectName)});
    SceneObject& lion = scene.createObject({.name = "Lion", .tag = std::string(kPlayerTag)});
    SceneObject& childLion = scene.createObject({.name = "ChildLion", .parent = &lion});
    SceneObject& childLioness =
        scene.createObject({.name = "ChildLioness", .active = false, .parent = &lion});
    SceneObject& joystickObject = scene.createObject({.name = "ETJoyStick"});
    SceneObject& camera = scene.createObject({.name = "LionMainCamera", .position = {0, 5, -10}});
    SceneObject& minimap = scene.createObject({.name = "MAPSystem", .active = false});

    Label* counter = nullptr;
    Label* hint = nullptr;
    Sprite* bar = nullptr;
    std::map<std::string, std::shared_ptr<Clip>> clips;
    Animation* animation = nullptr;
    LionControl* lionControl = nullptr;
    Joystick* joystick = nullptr;
    CamFollowLion* follow = nullptr;
    CAMRotateArroundLion* orbit = nullptr;
    std::shared_ptr<Material> skin;
    std::vector<std::shared_ptr<Texture>> skins;
    GamePlay* gamePlay = nullptr;
};

// A test on level scenes: the process-wide values reset, a memory store, and a world whose scene
// source builds a LevelScene at every index it is asked for.
class LevelTest : public ::testing::Test, public FaultCheck {
  protected:
    void TearDown() override {
        if (world) checkFaults(world->engine());
    }
    void SetUp() override { resetGameStatics(); }

    // Builds the world at `frameSeconds` a frame and loads level scene `index` (its start step
    // runs on the first frame).
    void open(int index, double frameSeconds = 1.0 / 60.0) {
        world = std::make_unique<World>(store, WorldOptions{.frameSeconds = frameSeconds});
        world->engine().setSceneSource([this](Engine& engine, int sceneIndex, std::string&) {
            auto scene = std::make_unique<Scene>(engine, sceneIndex, "level");
            level = std::make_unique<LevelScene>(*scene);
            loads.push_back(sceneIndex);
            return scene;
        });
        ASSERT_TRUE(engine().loadSceneNow(index));
    }

    Engine& engine() { return world->engine(); }
    GamePlay& gamePlay() { return *level->gamePlay; }
    double gameTime() { return engine().clock().gameTime; }
    int framesIn(double seconds) { return test::framesIn(seconds, engine().clock().frameSeconds); }
    void runSeconds(double seconds) { engine().runFrames(framesIn(seconds)); }
    // Runs frames until `done` holds (at most `limit` seconds of frames); returns the game time then.
    template <class F>
    double runUntil(F done, double limit) {
        for (int i = framesIn(limit); i > 0 && !done(); --i) engine().runFrame();
        EXPECT_TRUE(done()) << "not reached within " << limit << " s of frames";
        return gameTime();
    }
    // Calls a handler by name, as a button or a joystick event does.
    void press(Component& component, const char* handler) {
        EXPECT_TRUE(engine().invokeHandler(component, handler)) << handler;
    }
    // A prey caught, as the capture handler does it: the flag goes up and the counter goes down.
    void catchPrey() {
        TargetScript::CaughtEnemy = true;
        press(gamePlay(), "EnemyDeadDecrement");
    }

    MemoryStore store;
    std::unique_ptr<World> world;
    std::unique_ptr<LevelScene> level;
    std::vector<int> loads;
};

}  // namespace prowl::game::testing
