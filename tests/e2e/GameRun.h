#pragma once
// One run of the game on its real content, as the prowl executable makes it from a command line,
// driven frame by frame in this process. Taps go where a player's finger would: through the
// device input onto the button drawn there, and only if a tap there reaches it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/TapTargets.h"
#include "game/GameClasses.h"
#include "platform/engine/Scene.h"
#include "tests/support/GameSeconds.h"

namespace prowl::test {

class GameRun {
  public:
    // `args` as after "prowl" on the command line; "--headless" is added.
    explicit GameRun(std::vector<std::string> args) {
        args.insert(args.begin(), "--headless");
        auto parsed = parseOptions(args);
        if (auto* message = std::get_if<std::string>(&parsed)) throw std::runtime_error(*message);
        game::resetGameStatics();
        app_ = std::make_unique<App>(std::get<Options>(parsed));
        std::string error;
        if (!app_->start(error)) throw std::runtime_error(error);
        app_->frame();  // the start steps
    }

    App& app() { return *app_; }
    World& world() { return app_->world(); }
    Scene& scene() { return app_->engine().scene(); }
    nlohmann::json summary() { return app_->summary(); }
    bool shows(std::string_view panel) {
        const nlohmann::json panels = summary()["visiblePanels"];
        return std::find(panels.begin(), panels.end(), panel) != panels.end();
    }
    std::string outcome() { return summary().value("outcome", std::string()); }
    // Whether the level has stopped on its end screen. The time scale goes first: it is one read,
    // while the outcome comes from a whole summary with the state hash, too dear for every frame.
    bool ended() { return app_->engine().timeScale() == 0.0f && outcome() != "playing"; }

    void run(double seconds) {
        for (int i = framesIn(seconds); i > 0; --i) app_->frame();
    }
    // Runs frames until `done` holds, for at most `limit` seconds of frames; returns whether it held.
    template <class F>
    bool runUntil(F done, double limit) {
        for (int i = framesIn(limit); i > 0; --i) {
            if (done()) return true;
            app_->frame();
        }
        return done();
    }

    // Presses and lets go of the key `name` (KeyShortcut.h's names), then runs the frame that takes
    // it.
    void press(const char* name) {
        world().devices().keyDown(name);
        world().devices().keyUp(name);
        app_->frame();
    }

    // Taps the middle of the button that calls `handler` ("Class.Method"), then runs the frame that
    // takes the tap. False when no button calling it can be reached by a tap now.
    bool tap(std::string_view handler) {
        const UiScreen screen;
        for (const auto& target : tapTargets(scene(), screen, 1.0f)) {
            for (const auto& h : target["handlers"]) {
                if (h != handler) continue;
                const Vec2 at{target["x"].get<float>(), target["y"].get<float>()};
                world().devices().pointerDown(at);
                world().devices().pointerUp(at);
                app_->frame();
                return true;
            }
        }
        return false;
    }

  private:
    std::unique_ptr<App> app_;
};

}  // namespace prowl::test
