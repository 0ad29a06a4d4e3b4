#pragma once
// A small level built in code for the autopilots' tests: a lion with its jump attack, the
// joystick that steers it, the jump button bound to it, and prey where a test puts them.

#include <gtest/gtest.h>

#include <memory>

#include "app/World.h"
#include "game/GameClasses.h"
#include "game/lion/LionControl.h"
#include "platform/ai/AIRig.h"
#include "platform/anim/Animation.h"
#include "platform/input/Joystick.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace prowl::test {

class AutopilotScene : public ::testing::Test {
  protected:
    // Builds the lion, the joystick and the jump button; a fixture adds its own and runs a frame.
    void SetUp() override {
        game::resetGameStatics();
        auto jumpAttack = std::make_shared<Clip>();
        jumpAttack->name = "JumpAttack";
        lion.add<Animation>().clips.push_back(jumpAttack);
        lion.add<game::LionControl>().JumpAttack = jumpAttack;
        joystick.target = lion;
        SceneObject& jump = scene.createObject({.name = "JumpButton"});
        jump.add<Widget>().anchor = {0.9f, 0.8f};
        jump.add<Button>().onPress.push_back(
            {lion, "LionControl", "LionJumpButton"});  // as the level binds it
    }

    // A prey at ground point (x, z), roaming or caught (its AI switched off).
    SceneObject& prey(float x, float z, bool roaming = true) {
        SceneObject& p = scene.createObject({.name = "Prey", .tag = "Enemy", .position = {x, 0, z}});
        scene.createObject({.name = "AI", .active = roaming, .parent = &p}).add<AIRig>();
        return p;
    }

    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(1);
    SceneObject& lion = scene.createObject({.name = "Lion", .tag = "Player"});
    Joystick& joystick = scene.createObject({.name = "Joystick"}).add<Joystick>();
};

}  // namespace prowl::test
