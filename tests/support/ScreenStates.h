#pragma once
// Test support: every state a player can bring the screens of a shipped scene into.

#include <algorithm>
#include <vector>

#include "game/frontend/MainMenu.h"
#include "game/frontend/SmoothFollowLionCam.h"
#include "game/frontend/gdprdialog.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Panel.h"

namespace prowl::test_support {

// The screens the UI must fit, in pixels: a phone in landscape (844 x 390 points), a 16:9 monitor,
// a tall phone's full resolution, a tablet held sideways (4:3) and a desktop window or browser
// taller than it is wide (a phone held upright is asked to turn sideways instead).
struct ScreenSize {
    float width, height;
};
inline constexpr ScreenSize kShippedScreens[] = {
    {844.0f, 390.0f}, {1280.0f, 720.0f}, {2400.0f, 1080.0f}, {1024.0f, 768.0f}, {600.0f, 900.0f}};

// Every state a player can bring each screen into: the screen shown alone (inside the panels
// above it), and in the menu with
// the consent dialog on or off, each showroom lion, and the level locks on or all won off.
template <class Visit>
inline void forEveryScreenState(Scene& scene, Visit visit) {
    std::vector<Panel*> panels;
    scene.each<Panel>([&](Panel& p) { panels.push_back(&p); });
    std::vector<SceneObject*> dialogs{nullptr};
    scene.each<game::gdprdialog>([&](game::gdprdialog& d) { dialogs.push_back(d.gdprscence.get()); });
    std::vector<SceneObject*> lions;
    std::vector<SceneObject*> locks;
    scene.each<game::SmoothFollowLionCam>([&](game::SmoothFollowLionCam& s) {
        for (const auto& l : s.SelectLion) lions.push_back(l.get());
    });
    scene.each<game::MainMenu>([&](game::MainMenu& m) {
        for (const auto& l : m.levels) locks.push_back(l.get());
        for (const auto& l : m.levels13) locks.push_back(l.get());
    });
    const std::size_t lionStates = std::max<std::size_t>(1, lions.size());
    for (Panel* shown : panels) {
        // The screen alone, with the panels it sits in (a page of the settings inside their panel).
        for (Panel* p : panels) p->alpha = 0.0f;
        for (SceneObject* o = &shown->object(); o; o = o->parent())
            if (Panel* p = o->get<Panel>()) p->alpha = 1.0f;
        for (SceneObject* dialogOff : dialogs) {
            for (SceneObject* d : dialogs)
                if (d) d->setActive(d != dialogOff);
            for (std::size_t lion = 0; lion < lionStates; ++lion) {
                for (std::size_t i = 0; i < lions.size(); ++i) lions[i]->setActive(i == lion);
                for (bool locked : {true, false}) {
                    for (SceneObject* lock : locks) lock->setActive(locked);
                    visit();
                }
            }
        }
    }
}

}  // namespace prowl::test_support
