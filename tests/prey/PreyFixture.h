#pragma once
// A small level built in code for the prey tests: a registry with its waypoint groups, prey of
// either controller class with an "AI" child, a lion, and the level's UI camera with its GamePlay.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/World.h"
#include "game/GameClasses.h"
#include "game/levelplay/GamePlay.h"
#include "game/prey/RandomTargetSelection.h"
#include "game/prey/RandomTargetSelectionAnimal.h"
#include "game/prey/Refrences.h"
#include "game/prey/TargetScript.h"
#include "platform/ai/AIRig.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Label.h"
#include "tests/support/FaultCheck.h"
#include "tests/support/GameSeconds.h"

namespace prowl::game::testing {

// The limp body: an object named "<Prey>Limp".
class LimpBody : public Template {
  public:
    explicit LimpBody(std::string name) : name_(std::move(name)) {}
    SceneObject& build(Scene& scene) const override { return scene.createObject({.name = name_}); }

  private:
    std::string name_;
};

inline std::shared_ptr<Clip> clipNamed(const std::string& name) {
    auto clip = std::make_shared<Clip>();
    clip->name = name;
    return clip;
}

inline std::shared_ptr<AnimatorController> controllerNamed(const std::string& name) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = name;
    controller->clip = clipNamed(name);
    return controller;
}

// The two controller classes' looks: their clips or controllers, put on the Animation or Animator
// the prey already has (or a new one), which gait shows and how often one was started.
inline void giveGaits(RandomTargetSelectionAnimal& c) {
    Animation* animation = c.object().get<Animation>();
    if (!animation) animation = &c.object().add<Animation>();
    c.Run = clipNamed("Run");
    c.walk = clipNamed("walk");
    animation->clips = {c.Run, c.walk};
}
inline void giveGaits(RandomTargetSelection& c) {
    Animator* animator = c.object().get<Animator>();
    c.animator = animator ? *animator : c.object().add<Animator>();
    c.animatorcontrollerRun = controllerNamed("Run");
    c.animatorcontrollerwalk = controllerNamed("walk");
}
// A prey made from a prefab, whichever controller it has.
inline void giveGaits(SceneObject& prey) {
    if (auto* animal = prey.get<RandomTargetSelectionAnimal>()) giveGaits(*animal);
    if (auto* other = prey.get<RandomTargetSelection>()) giveGaits(*other);
}
inline std::string gaitShown(const RandomTargetSelectionAnimal& c) {
    return std::string(c.object().get<Animation>()->currentName());
}
inline std::string gaitShown(const RandomTargetSelection& c) {
    const Animator& a = *c.animator;
    return a.controller() ? a.controller()->name : std::string();
}
inline int gaitStarts(const RandomTargetSelectionAnimal& c) {
    return c.object().get<Animation>()->starts();
}
inline int gaitStarts(const RandomTargetSelection& c) {
    return c.animator->swaps();
}
// Moves the shown gait on by `dt` seconds, as the animation system does, and reads its time.
inline void advanceGait(RandomTargetSelectionAnimal& c, float dt) {
    c.object().get<Animation>()->advance(dt);
}
inline void advanceGait(RandomTargetSelection& c, float dt) {
    c.animator->advance(dt);
}
inline float gaitElapsed(const RandomTargetSelectionAnimal& c) {
    return c.object().get<Animation>()->elapsed();
}
inline float gaitElapsed(const RandomTargetSelection& c) {
    return c.animator->elapsed();
}

struct PreyFixture : ::testing::Test, FaultCheck {
    void TearDown() override { checkFaults(engine); }
    explicit PreyFixture(double frameSeconds = 1.0 / 60.0) : world(store, {.frameSeconds = frameSeconds}) {}

    MemoryStore store;
    World world;
    Engine& engine = world.engine();
    Scene& scene = engine.resetScene(3, "fixture level");
    LogCapture log{engine.log()};

    void SetUp() override { resetGameStatics(); }

    // A parent object whose children are markers at the given world positions.
    SceneObject& group(const std::string& name, const std::vector<Vec3>& markers) {
        SceneObject& parent = scene.createObject({.name = name});
        for (std::size_t i = 0; i < markers.size(); ++i)
            scene.createObject({.name = name + std::to_string(i), .position = markers[i], .parent = &parent});
        return parent;
    }

    Refrences& registry(SceneObject* running, SceneObject* animal = nullptr, SceneObject* jetSki = nullptr) {
        auto& r = scene.createObject({.name = "Refrences"}).add<Refrences>();
        r.RunningPointsParent = running;
        r.AnimalRunningPointsParent = animal;
        r.JetSkiMovePointsParent = jetSki;
        return r;
    }

    // A prey with its controller, its gaits and an "AI" child carrying its rig; `rig` false leaves
    // the rig out.
    template <class Controller>
    Controller& prey(const std::string& name, Vec3 at, bool rig = true) {
        SceneObject& o = scene.createObject({.name = name, .tag = "Enemy", .position = at});
        o.add<Collider>(ColliderDef{
            .shape = ShapeKind::Box, .center = {0, 0.5f, 0}, .size = {1, 1, 1.5f}, .isTrigger = true});
        auto& controller = o.add<Controller>();
        giveGaits(controller);
        SceneObject& brain = scene.createObject({.name = "AI", .parent = &o});
        if (rig) brain.add<AIRig>();
        return controller;
    }

    // A prey that can be caught: a controller, and the capture handler with its limp body.
    TargetScript& catchable(const std::string& name, Vec3 at) {
        SceneObject& o = prey<RandomTargetSelectionAnimal>(name, at).object();
        auto& capture = o.add<TargetScript>();
        capture.TargetRagdoll = AssetRef<Template>(std::make_shared<LimpBody>(name + "Limp"));
        capture.AIOwn = *o.children().front();
        return capture;
    }

    SceneObject& lion(Vec3 at, const std::string& tag = "Player") {
        SceneObject& o = scene.createObject({.name = "Lion", .tag = tag, .position = at});
        o.add<Collider>(ColliderDef{.shape = ShapeKind::Sphere, .center = {0, 0.6f, 0}, .radius = 0.6f});
        return o;
    }

    // The level controller on the UI camera, with its counter; its own rules stay off so the
    // tests see only what the prey do to it.
    GamePlay& level(int preyToCatch) {
        SceneObject& camera = scene.createObject({.name = "UICamera"});
        auto& label = scene.createObject({.name = "EnemyesLabel", .parent = &camera}).add<Label>();
        auto& gamePlay = camera.add<GamePlay>();
        gamePlay.setEnabled(false);
        gamePlay.EnemyesLabel = label;
        gamePlay.TotalEnmyes = preyToCatch;
        return gamePlay;
    }

    static WorkingMemory& memoryOf(const PreyController& c) {
        return c.object().getInChildren<AIRig>(true)->ai().memory();
    }
    void seconds(double s) { test::runSeconds(engine, s); }
};

}  // namespace prowl::game::testing
