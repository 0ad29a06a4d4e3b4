#include "app/Summary.h"

#include "app/Pilot.h"
#include "game/frontend/MainMenu.h"
#include "game/levelplay/GamePlay.h"
#include "game/prey/TargetScript.h"
#include "game/shared/SceneNames.h"
#include "platform/ai/AIRig.h"
#include "platform/anim/Animation.h"
#include "platform/render/ModelRenderer.h"
#include "platform/ui/Panel.h"

namespace prowl {
namespace {

// The level's end screens, by the names its content gives them.
constexpr std::string_view kFailedScreen = "LaveledFailed";
constexpr std::string_view kSuccessScreen = "LaveledSuccess";

bool panelShown(Scene& scene, std::string_view name) {
    const SceneObject* o = scene.find(name);
    const Panel* p = o ? o->get<Panel>() : nullptr;
    return p && p->visible();
}

// "lost" or "won" once the level's end screen shows, and from the frame the per-frame rules find
// the end (the camera then circles the lion for 3 s); "playing" before.
std::string_view outcome(Scene& scene, const game::GamePlay& level) {
    if (panelShown(scene, kFailedScreen)) return "lost";
    if (panelShown(scene, kSuccessScreen) || level.LevelComplete) return "won";
    if (level.LevelFailed || game::GamePlay::palyerhealth < 0.0f) return "lost";
    return "playing";
}

nlohmann::json describeLion(const SceneObject& lion) {
    const Vec3 p = lion.position();
    const Animation* animation = lion.get<Animation>();
    return {{"position", {p.x, p.y, p.z}},
            {"heading", lion.heading()},
            {"clip", animation ? std::string(animation->currentName()) : std::string()}};
}

// "caught" once a catch has switched the prey's AI off (a second before the prey goes), else
// "fleeing" while its AI runs from the lion, else "roaming".
std::string_view preyState(const SceneObject& prey) {
    const AIRig* rig = prey.getInChildren<AIRig>();
    if (!rig || !rig->enabled()) return "caught";
    return rig->ai().fleeing() ? "fleeing" : "roaming";
}

// The species is the last part of the prey's model id: "model:prey/goat" is a goat. A limp body
// keeps the model of the animal it was, so a caught prey keeps its species.
std::string species(const SceneObject& prey) {
    const ModelRenderer* renderer = prey.getInChildren<ModelRenderer>();
    if (!renderer || !renderer->model) return "unknown";
    const std::string& id = renderer->model->id;
    return id.substr(id.find_last_of(":/") + 1);
}

}  // namespace

nlohmann::json describePrey(const Scene& scene) {
    const SceneObject* lion = scene.findWithTag(game::kPlayerTag);
    nlohmann::json prey = nlohmann::json::array();
    for (const SceneObject* p : scene.findAllWithTag(game::kEnemyTag)) {
        const Vec3 at = p->position();
        nlohmann::json one = {{"name", p->name()},
                              {"species", species(*p)},
                              {"position", {at.x, at.y, at.z}},
                              {"state", preyState(*p)}};
        if (lion) one["distance"] = glm::length(at - lion->position());
        prey.push_back(std::move(one));
    }
    return prey;
}

nlohmann::json summarize(World& world, std::uint64_t framesRun) {
    Engine& engine = world.engine();
    Scene& scene = engine.scene();
    nlohmann::json s;
    s["scene"] = scene.buildIndex();
    s["sceneName"] = scene.name();
    s["frames"] = framesRun;
    s["gameTime"] = engine.clock().gameTime;
    s["timeScale"] = engine.timeScale();
    s["logLines"] = engine.log().lineCount();
    s["faults"] = engine.faultCount();
    s["mode"] = game::MainMenu::selectLiontexture;
    if (!engine.loadError().empty()) s["loadError"] = engine.loadError();

    nlohmann::json panels = nlohmann::json::array();
    scene.each<Panel>([&](Panel& p) {
        if (p.alpha == 1.0f && p.object().activeInHierarchy()) panels.push_back(p.object().name());
    });
    s["visiblePanels"] = panels;

    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : world.store().entries()) store[key] = value;
    s["store"] = store;

    if (SceneObject* ui = scene.find(game::UiCameraObjectName)) {
        if (auto* level = ui->get<game::GamePlay>()) {
            s["hunger"] = game::GamePlay::palyerhealth;
            s["remaining"] = level->TotalEnmyes;
            s["caught"] = game::TargetScript::CaughtEnemy;
            s["outcome"] = outcome(scene, *level);
            s["alivePrey"] = roamingPrey(scene).size();
            if (const SceneObject* lion = scene.findWithTag(game::kPlayerTag))
                s["lion"] = describeLion(*lion);
        }
    }
    return s;
}

}  // namespace prowl
