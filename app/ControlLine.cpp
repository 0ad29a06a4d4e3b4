/*
 * Turns one line of JSON into calls on the app and returns either the resulting state or an error
 * object. answer() parses the line and hands it to step() or load(), or sets the quit flag that
 * the host checks afterwards. Both commands check their arguments before they touch the game, so a
 * rejected argument changes nothing.
 */
#include "app/ControlLine.h"

#include <cmath>

#include "app/Summary.h"
#include "game/GameClasses.h"
#include "game/frontend/MainMenu.h"
#include "platform/content/JsonText.h"

namespace prowl {
namespace {

constexpr std::uint64_t kMostFramesAStep = 36000;  // ten minutes of frames

nlohmann::json error(std::string message) {
    return {{"error", std::move(message)}};
}

// The stick of a step, or a message; no stick leaves it where it is.
std::string readStick(const nlohmann::json& command, std::optional<Vec2>& stick) {
    if (!command.contains("stick")) return {};
    const nlohmann::json& s = command["stick"];
    if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
        return "\"stick\" takes [x, y], each from -1 to 1";
    const float x = s[0].get<float>(), y = s[1].get<float>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1 || std::abs(y) > 1)
        return "\"stick\" takes [x, y], each from -1 to 1";
    stick = Vec2{x, y};
    return {};
}

// Whether `v` is a whole number from `lo` to `hi`; one past the int range is out of it, not read
// modulo 2^32 into it.
bool wholeFrom(const nlohmann::json& v, std::int64_t lo, std::int64_t hi) {
    if (!v.is_number_integer()) return false;
    // Only the upper bound is tested here, which is enough while lo is 0 or less, as in both
    // calls. hi must not be negative, or the cast would make it huge. A value of 4294967297 is
    // compared in full and refused.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi);
    const auto n = v.get<std::int64_t>();
    return n >= lo && n <= hi;
}

}  // namespace

nlohmann::json ControlLine::state() {
    nlohmann::json s = app_.summary();
    if (s.contains("lion")) s["prey"] = describePrey(app_.engine().scene());
    return s;
}

nlohmann::json ControlLine::answer(const std::string& line) {
    const nlohmann::json command = parseJson(line, false);
    if (command.is_discarded() || !command.is_object()) return error("not a JSON object: one command a line");
    // The first key found wins: a line with both "step" and "load" only steps.
    if (command.contains("step")) return step(command);
    if (command.contains("load")) return load(command);
    if (command.contains("quit")) {
        if (command["quit"] != true) return error("\"quit\" takes true");
        quit_ = true;
        return {{"quit", true}};
    }
    return error("unknown command: give \"step\", \"load\" or \"quit\"");
}

nlohmann::json ControlLine::step(const nlohmann::json& command) {
    const nlohmann::json& frames = command["step"];
    // Negative and fractional numbers are not unsigned in the parsed JSON, so -1 and 2.5 are
    // refused here.
    if (!frames.is_number_unsigned() || frames.get<std::uint64_t>() > kMostFramesAStep)
        return error("\"step\" takes a number of frames from 0 to 36000");
    std::optional<Vec2> stick;
    if (std::string problem = readStick(command, stick); !problem.empty()) return error(problem);
    std::vector<std::string> presses;
    if (command.contains("press")) {
        if (!command["press"].is_array()) return error("\"press\" takes a list of \"Class.Handler\"");
        for (const nlohmann::json& p : command["press"]) {
            if (!p.is_string()) return error("\"press\" takes a list of \"Class.Handler\"");
            // Names are checked while they are collected and posted only after the loop, so one
            // bad name keeps the stick and the earlier presses out of the game too.
            if (std::string problem = app_.pressProblem(p.get<std::string>()); !problem.empty())
                return error(problem);
            presses.push_back(p.get<std::string>());
        }
    }
    // Events wait for the next frame's input step, so with "step": 0 they take effect in a later
    // step.
    if (stick) app_.event({.kind = InputEvent::Kind::Stick, .at = *stick});
    for (std::string& name : presses) app_.event({.kind = InputEvent::Kind::Press, .name = std::move(name)});
    // A quit request ends the loop early, so fewer frames may run than were asked for.
    for (std::uint64_t i = frames.get<std::uint64_t>(); i > 0 && !app_.engine().quitRequested(); --i)
        app_.frame();
    return state();
}

nlohmann::json ControlLine::load(const nlohmann::json& command) {
    const nlohmann::json& scene = command["load"];
    if (!wholeFrom(scene, 0, 12)) return error("\"load\" takes a scene 0-12");
    if (command.contains("mode") && !wholeFrom(command["mode"], 0, 3))
        return error("\"mode\" takes a lion 0-3");
    if (command.contains("seed") && !command["seed"].is_number_unsigned())
        return error("\"seed\" takes a whole number");
    // A fresh start keeps the lion unless the command picks another.
    const int mode =
        command.contains("mode") ? command["mode"].get<int>() : game::MainMenu::selectLiontexture;
    // The lion was read before this reset and is put back after it, so the choice survives
    // whatever the reset clears.
    game::resetGameStatics();
    game::MainMenu::selectLiontexture = mode;
    // Reseeding comes before the load, so that random draws made while the scene starts already
    // follow the new seed.
    if (command.contains("seed")) app_.engine().random().reseed(command["seed"].get<std::uint64_t>());
    if (!app_.engine().loadSceneNow(scene.get<int>())) return error(app_.engine().loadError());
    return state();
}

}  // namespace prowl
