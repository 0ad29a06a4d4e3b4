// A level scene file binds the level's and the lion's classes by their exact field and handler
// names, as the level scenes do.

#include <filesystem>
#include <fstream>

#include "game/lion/CameraRotateArroundCrocodile.h"
#include "platform/content/ContentError.h"
#include "tests/levelplay/LevelScene.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
using namespace prowl::game;
using namespace prowl::game::testing;

namespace {

// References come in three forms: "#Lion/ChildLion" names an object by its path, "clip:lion/die"
// an asset by kind and id, and "#Lion:LionControl.LionJumpButton" a handler on an object's
// component. The keys have to match the registered field names letter for letter, odd spellings
// included. The count of 0 and the inactive MAPSystem are starting values that the controller must
// change in its first frame.
constexpr const char* kLevelFile = R"({"name": "Savanna", "objects": [
  {"name": "UICamera", "components": [
    {"class": "AudioSource", "sound": "ambience/savanna"},
    {"class": "GamePlay", "LionforchangeTexture": "material:lion/skin", "Liontextures": [
       "texture:lion/skin0", "texture:lion/skin1", "texture:lion/skin2", "texture:lion/skin3"],
     "ChildLion": "#Lion/ChildLion", "ChildLioness": "#Lion/ChildLioness", "LionMainCamera": "#LionMainCamera",
     "ETJoyStick": "#ETJoyStick", "Die": "clip:lion/die", "Lion": "#Lion",
     "playerBloodbar": "#GamePlayPanel/Bloodbar", "LevelFailed": false, "LevelComplete": false,
     "EnemyesLabel": "#GamePlayPanel/EnemyesLabel", "TotalEnmyes": 0, "ShowHintPanel": false,
     "HintLabel": "#CloudeHintPanel/HintLabel", "MAPSystemOBJ": "#MAPSystem"}]},
  {"name": "GamePlayPanel", "components": [{"class": "Panel"}], "children": [
    {"name": "EnemyesLabel", "components": [{"class": "Label"}]},
    {"name": "Bloodbar", "components": [{"class": "Sprite", "fillAmount": 1}]},
    {"name": "Pause", "components": [{"class": "TestButton", "onClick": "#UICamera:GamePlay.PauseButton"}]},
    {"name": "Jump", "components": [{"class": "TestButton", "onClick": "#Lion:LionControl.LionJumpButton"}]}]},
  {"name": "PausedPanel", "components": [{"class": "Panel"}], "children": [
    {"name": "Resume", "components": [{"class": "TestButton", "onClick": "#UICamera:GamePlay.ResumeButton"}]},
    {"name": "SoundOff", "components": [{"class": "TestButton", "onClick": "#UICamera:GamePlay.SoundOff"}]},
    {"name": "SoundOn", "components": [{"class": "TestButton", "onClick": "#UICamera:GamePlay.SoundOn"}]},
    {"name": "Menu", "components": [{"class": "TestButton", "onClick": "#UICamera:GamePlay.MainmenuButton"}]}]},
  {"name": "LaveledFailed", "components": [{"class": "Panel"}], "children": [
    {"name": "Restart", "components": [{"class": "TestButton", "onClick": "#UICamera:GamePlay.RestartButton"}]}]},
  {"name": "LaveledSuccess", "components": [{"class": "Panel"}], "children": [
    {"name": "Next", "components": [{"class": "TestButton", "onClick": "#UICamera:GamePlay.NextButton"}]},
    {"name": "Rate", "components": [{"class": "TestButton", "onClick": "#UICamera:GamePlay.RateButton"}]}]},
  {"name": "CloudeHintPanel", "components": [{"class": "Panel"}], "children": [
    {"name": "HintLabel", "components": [{"class": "Label"}]}]},
  {"name": "Lion", "tag": "Player", "components": [
    {"class": "Animation", "clips": ["clip:lion/idle", "clip:lion/walk", "clip:lion/run", "clip:lion/jump",
                                     "clip:lion/JumpAttack", "clip:lion/bite", "clip:lion/die"]},
    {"class": "LionControl", "idle": "clip:lion/idle", "walk": "clip:lion/walk", "run": "clip:lion/run",
     "jump": "clip:lion/jump", "JumpAttack": "clip:lion/JumpAttack", "bite": "clip:lion/bite",
     "JoyStick": "#ETJoyStick"}],
   "children": [{"name": "ChildLion"}, {"name": "ChildLioness", "active": false}]},
  {"name": "ETJoyStick", "components": [
    {"class": "Joystick", "target": "#Lion", "horizontalSpeed": 90,
     "onUp": "#Lion:LionControl.JoyStickMoveUP", "onDown": "#Lion:LionControl.JoyStickMoveDown",
     "onLeft": "#Lion:LionControl.JoyStickMoveLeft", "onRight": "#Lion:LionControl.JoyStickMoveRight",
     "onRelease": "#Lion:LionControl.JoyStickPressedEnd"}]},
  {"name": "LionMainCamera", "position": [0, 5, -10], "components": [
    {"class": "CamFollowLion", "target": "#Lion", "distance": 8, "height": 4, "rotationDamping": 3,
     "heightDamping": 2},
    {"class": "CAMRotateArroundLion", "enabled": false, "target": "#Lion"},
    {"class": "CameraRotateArroundCrocodile", "enabled": false, "target": "#Lion"}]},
  {"name": "MAPSystem", "active": false, "components": [{"class": "Minimap", "player": "#Lion"}]}
]})";

// A button reduced to its binding, so these tests need nothing of the UI's input.
struct TestButton : Component {
    // This must equal the "class" value of the buttons in the scene text, since the loader finds
    // the component by that name.
    static constexpr std::string_view kClassName = "TestButton";
    HandlerRef onClick;
};

class LevelContentTest : public ::testing::Test {
  protected:
    // The order counts: the scene file must be on disk, and the button class and the three asset
    // kinds registered, before loadSceneFile meets them.
    void SetUp() override {
        // Hunger and the caught flag are static, so a value left by an earlier test would
        // otherwise leak into this one.
        resetGameStatics();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything reads the file.
        std::ofstream(root_ / "level.json") << kLevelFile;
        world_ = std::make_unique<World>(store_, WorldOptions{.contentRoot = root_});
        world_->engine().classes().add<TestButton>().field("onClick", &TestButton::onClick);
        Content& content = world_->content();
        content.addAssetKind("clip", [](Content&, const std::string& id) -> std::shared_ptr<Asset> {
            // The clip is named by what follows the first slash, so "lion/JumpAttack" gives
            // "JumpAttack", the name the tests compare. An id without a slash keeps its whole
            // text, because npos + 1 wraps round to 0.
            return makeClip(id.substr(id.find('/') + 1));
        });
        // Blank materials and textures are enough here, since the tests compare which object is
        // bound and never look at its contents.
        content.addAssetKind("material", [](Content&, const std::string&) -> std::shared_ptr<Asset> {
            return std::make_shared<Material>();
        });
        content.addAssetKind("texture", [](Content&, const std::string&) -> std::shared_ptr<Asset> {
            return std::make_shared<Texture>();
        });
        // The 5 makes this the fifth level, which is where the count of 4 and the hint about
        // humans come from.
        world_->engine().adoptScene(content.loadSceneFile("level.json", 5));
    }
    void TearDown() override { world_.reset(); }

    Engine& engine() { return world_->engine(); }
    // The path must exist in the scene, because the result is dereferenced without a test.
    SceneObject& object(const char* path) { return *engine().scene().findPath(path); }
    void click(const char* path) {
        // The click goes straight through the binding, with no pointer or frame involved. A
        // handler that cannot be run shows up as false, and the path in the message tells which
        // button it was.
        EXPECT_TRUE(object(path).get<TestButton>()->onClick.invoke(engine())) << path;
    }

    test::TempFolder folder_;
    // Initialised from folder_, so it has to stay declared after it.
    const std::filesystem::path root_ = folder_.path();
    MemoryStore store_;
    std::unique_ptr<World> world_;
};

}  // namespace

TEST_F(LevelContentTest, EveryFieldBindsByItsName) {
    engine().runFrame();
    auto& gamePlay = *object("UICamera").get<GamePlay>();
    // The file says 0, so a 4 here shows that the controller found its fields and ran its start.
    EXPECT_EQ(gamePlay.TotalEnmyes, 4);
    EXPECT_EQ(object("CloudeHintPanel/HintLabel").get<Label>()->text, "Caught 4 Humans For Lion best Feed !");
    EXPECT_EQ(object("GamePlayPanel/EnemyesLabel").get<Label>()->text, "4");
    EXPECT_TRUE(object("MAPSystem").activeSelf());
    // Compared by address: with the mode at its reset value, the material must hold the very
    // texture bound as the first in the list.
    EXPECT_EQ(gamePlay.LionforchangeTexture->mainTexture().get(), gamePlay.Liontextures[0].get());

    auto& lion = *object("Lion").get<LionControl>();
    EXPECT_EQ(lion.JumpAttack->name, "JumpAttack");
    EXPECT_EQ(lion.JoyStick.get(), &object("ETJoyStick"));
    auto& follow = *object("LionMainCamera").get<CamFollowLion>();
    // These four numbers all differ in the file, so two fields bound to each other's names would
    // be noticed.
    EXPECT_FLOAT_EQ(follow.distance, 8.0f);
    EXPECT_FLOAT_EQ(follow.height, 4.0f);
    EXPECT_FLOAT_EQ(follow.rotationDamping, 3.0f);
    EXPECT_FLOAT_EQ(follow.heightDamping, 2.0f);
    // Both of these components are disabled in the file, yet their references must be bound
    // already, as they are enabled only later in the level.
    EXPECT_EQ(object("LionMainCamera").get<CAMRotateArroundLion>()->target.get(), &object("Lion"));
    EXPECT_EQ(object("LionMainCamera").get<CameraRotateArroundCrocodile>()->target.get(), &object("Lion"));

    // Setting the flag by hand stands for a catch, so no prey is needed. The next frame has to
    // reach the clip through the bound bite field and the Animation on the same object.
    TargetScript::CaughtEnemy = true;
    engine().runFrame();
    EXPECT_EQ(object("Lion").get<Animation>()->currentName(), "bite") << "the lion bites through its fields";
}

TEST_F(LevelContentTest, TheButtonsAndTheJoystickCallTheirHandlers) {
    engine().runFrame();
    click("GamePlayPanel/Pause");
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.0f);
    // Sound goes on and then off, so the second click has to change the state that the first one
    // left.
    click("PausedPanel/SoundOn");
    EXPECT_FALSE(object("UICamera").get<AudioSource>()->mute);
    click("PausedPanel/SoundOff");
    EXPECT_TRUE(object("UICamera").get<AudioSource>()->mute);
    click("PausedPanel/Resume");
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    click("GamePlayPanel/Jump");
    EXPECT_EQ(object("Lion").get<Animation>()->currentName(), "JumpAttack");
    click("LaveledSuccess/Rate");
    EXPECT_EQ(world_->recordedLinks()->opened().size(), 1u);

    auto& joystick = *object("ETJoyStick").get<Joystick>();
    // The stick is pushed fully to the right. The file gives the joystick no vertical speed, so
    // the 4 has to be there once the frame has run the bound handlers.
    joystick.setStick({1, 0});
    engine().runFrame();
    EXPECT_FLOAT_EQ(joystick.vertical.speed, 4.0f);

    // A scene change is only requested by the click and stays pending while no frame runs. That
    // keeps the current scene's objects alive for the two clicks that follow.
    click("LaveledSuccess/Next");
    EXPECT_TRUE(engine().switchPending());
    click("LaveledFailed/Restart");
    click("PausedPanel/Menu");
    EXPECT_TRUE(engine().switchPending());
}

// Each lion wears its own skin from the level's list: a list of another length is refused when
// the level loads, naming the file and the field, instead of failing the fourth lion's level.
TEST_F(LevelContentTest, ASkinListWithoutOneSkinPerLionIsRefusedAtLoad) {
    std::string threeSkins = kLevelFile;
    // The leading comma belongs to the erased text, so the list stays valid JSON and the load can
    // fail only over its length. If the scene text is reformatted this string must follow, since
    // erasing at npos throws std::out_of_range.
    const std::string fourth = R"(, "texture:lion/skin3")";
    threeSkins.erase(threeSkins.find(fourth), fourth.size());
    std::ofstream(root_ / "three-skins.json") << threeSkins;
    try {
        const auto scene = world_->content().loadSceneFile("three-skins.json", 5);
        // Reached only if the load succeeds. Another exception type would pass the handler below
        // and fail the test through the framework.
        ADD_FAILURE() << "a level with three skins loaded";
    } catch (const ContentError& e) {
        const std::string message = e.what();
        // File name and field are checked separately, so the wording between them may change
        // without breaking the test.
        EXPECT_NE(message.find("three-skins.json"), std::string::npos) << message;
        EXPECT_NE(message.find("Liontextures: expected 4 textures, one for each lion, found 3"),
                  std::string::npos)
            << message;
    }
}
