// Damaged content: every value of a real scene file is removed, then corrupted, one at a time. Each
// damaged copy either fails to load with a content error that names the file and the place in it,
// or it loads and plays, where a fault stops only the call that met it (the engine logs it and
// the frame goes on). No copy crashes the game or lets an exception out of a frame.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/World.h"
#include "game/GameClasses.h"
#include "platform/store/MemoryStore.h"

using namespace prowl;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Half a second of play: every start step and the first per-frame steps, timers and contacts.
constexpr int kFramesOfPlay = 30;

// One value of the file removed, or put in place of another.
struct Damage {
    json::json_pointer at;
    std::optional<json> replacement;  // none: the value is removed

    std::string what() const {
        return replacement ? "set " + at.to_string() + " to " + replacement->dump() : "removed " + at.to_string();
    }
    json appliedTo(json file) const {
        if (replacement) {
            file[at] = *replacement;
            return file;
        }
        json& parent = file[at.parent_pointer()];
        if (parent.is_object()) parent.erase(at.back());
        else parent.erase(static_cast<std::size_t>(std::stoul(at.back())));
        return file;
    }
};

// Values to put in place of `v`: one of the wrong type, and where it makes sense one of the right
// type that content should never hold (a reference to nothing, a wild number, a flipped flag).
std::vector<json> corruptionsOf(const json& v) {
    switch (v.type()) {
        case json::value_t::string: {
            const std::string s = v.get<std::string>();
            if (s.starts_with("#") || s.starts_with("./")) return {7, "#No/Such/Object"};
            if (const auto colon = s.find(':'); colon != std::string::npos && colon > 0)
                return {7, s.substr(0, colon) + ":no/such/asset"};
            return {7, ""};
        }
        case json::value_t::boolean:
            return {"yes", !v.get<bool>()};
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return {"seven", -1000000000, 0};
        case json::value_t::array:
            return {json::object(), json::array()};
        case json::value_t::object:
            return {json::array()};
        default:
            return {json::object()};
    }
}

// Every value below `at`, depth first: its removal, then each of its corruptions.
void collectDamages(const json& file, const json::json_pointer& at, std::vector<Damage>& out) {
    const json& here = file[at];
    std::vector<json::json_pointer> children;
    if (here.is_object())
        for (auto it = here.begin(); it != here.end(); ++it) children.push_back(at / it.key());
    else if (here.is_array())
        for (std::size_t i = 0; i < here.size(); ++i) children.push_back(at / i);
    for (const auto& child : children) {
        out.push_back({child, std::nullopt});
        for (json& corruption : corruptionsOf(file[child])) out.push_back({child, std::move(corruption)});
        collectDamages(file, child, out);
    }
}

// What one damaged copy did: empty when it kept the promise, else what went wrong.
std::string playDamaged(const fs::path& file, int buildIndex) {
    game::resetGameStatics();
    MemoryStore store;
    World world(store);
    Engine& engine = world.engine();
    try {
        engine.adoptScene(world.content().loadSceneFile(file.string(), buildIndex));
    } catch (const ContentError& e) {
        const std::string message = e.what();
        const std::string prefix = file.string() + ": ";
        if (!message.starts_with(prefix) || message.size() <= prefix.size())
            return "the error does not name the file and the place: " + message;
        return {};
    } catch (const std::exception& e) {
        return std::string("loading let out an exception that is not a content error: ") + e.what();
    }
    try {
        engine.runFrames(kFramesOfPlay);
    } catch (const std::exception& e) {
        return std::string("a frame let out an exception: ") + e.what();
    }
    return {};
}

// The real scene files to damage: the menu and the first and last levels of the build list.
std::vector<std::pair<std::string, int>> scenesToDamage() {
    MemoryStore store;
    World world(store);
    Content& content = world.content();
    std::vector<std::pair<std::string, int>> scenes;
    try {
        const int count = content.sceneCount();
        for (int index : {0, 1, count - 1})
            if (index >= 0 && index < count) scenes.emplace_back((content.root() / content.sceneFile(index)).string(), index);
    } catch (const ContentError&) {
        // No build list yet.
    }
    return scenes;
}

}  // namespace

TEST(DamagedContent, EveryDamagedValueGivesAClearErrorOrAGameThatRuns) {
    const auto scenes = scenesToDamage();
    if (scenes.empty()) GTEST_SKIP() << "the content has no build list yet";
    const fs::path copy = fs::temp_directory_path() / ("prowl-damaged-" + std::to_string(::getpid()) + ".json");
    for (const auto& [sceneFile, index] : scenes) {
        std::ifstream in(sceneFile);
        const json original = json::parse(in);
        std::vector<Damage> damages;
        collectDamages(original, json::json_pointer(), damages);
        for (const Damage& damage : damages) {
            std::ofstream(copy) << damage.appliedTo(original).dump();
            EXPECT_EQ(playDamaged(copy, index), "") << sceneFile << ": " << damage.what();
        }
        std::printf("%s: %zu damaged copies\n", sceneFile.c_str(), damages.size());
    }
    fs::remove(copy);
}
