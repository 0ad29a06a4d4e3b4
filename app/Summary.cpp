#include "app/Summary.h"

#include "game/frontend/MainMenu.h"
#include "game/levelplay/GamePlay.h"
#include "game/levelplay/SceneNames.h"
#include "game/prey/TargetScript.h"
#include "platform/ui/Panel.h"

namespace prowl {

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
        }
    }
    return s;
}

}  // namespace prowl
