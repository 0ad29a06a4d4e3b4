// Damaged content: the values of real scene files are removed, then corrupted, one at a time. Each
// damaged copy either fails to load with a content error that names the file and the place in it,
// or it loads and plays, where a fault stops only the call that met it (the engine logs it and
// the frame goes on). No copy crashes the game or lets an exception out of a frame.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "app/World.h"
#include "game/GameClasses.h"
#include "platform/content/ParsedFiles.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/TempFolder.h"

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
        return replacement ? "set " + at.to_string() + " to " + replacement->dump()
                           : "removed " + at.to_string();
    }
    json appliedTo(json file) const {
        if (replacement) {
            file[at] = *replacement;
            return file;
        }
        json& parent = file[at.parent_pointer()];
        if (parent.is_object())
            parent.erase(at.back());
        else
            parent.erase(static_cast<std::size_t>(std::stoul(at.back())));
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

// Which values of a file are damaged: every one, or each kind once (the first value at each place
// of the structure, a component's fields told apart by its class). The menu and the prefabs repeat
// themselves (48 locks, dozens of buttons alike) and take minutes value by value under the
// sanitizers, so the suite damages each kind of theirs once; PROWL_DAMAGE_EVERY_VALUE=1 damages
// every value of every file.
enum class Coverage { EachKind, EveryValue };

bool everyValueAsked() {
    const char* every = std::getenv("PROWL_DAMAGE_EVERY_VALUE");
    return every && *every && std::string_view(every) != "0";
}

// The kind of the value `key` (or element) of a value of kind `parentKind`:
// "/objects/*/components/Collider/size".
std::string kindOf(const std::string& parentKind, const json& parent, const std::string& key) {
    if (!parent.is_array()) return parentKind + "/" + key;
    const json& element = parent[std::stoul(key)];
    const auto cls = element.is_object() ? element.find("class") : element.end();
    return parentKind + "/" +
           (element.is_object() && cls != element.end() && cls->is_string() ? cls->get<std::string>() : "*");
}

// The values below `at`, depth first: each one's removal, then each of its corruptions.
void collectDamages(const json& file, const json::json_pointer& at, const std::string& kind,
                    Coverage coverage, std::set<std::string>& seenKinds, std::vector<Damage>& out) {
    const json& here = file[at];
    std::vector<std::string> keys;
    if (here.is_object())
        for (auto it = here.begin(); it != here.end(); ++it) keys.push_back(it.key());
    else if (here.is_array())
        for (std::size_t i = 0; i < here.size(); ++i) keys.push_back(std::to_string(i));
    for (const std::string& key : keys) {
        const json::json_pointer child = at / key;
        const std::string childKind = kindOf(kind, here, key);
        if (seenKinds.insert(childKind).second || coverage == Coverage::EveryValue) {
            out.push_back({child, std::nullopt});
            for (json& corruption : corruptionsOf(file[child])) out.push_back({child, std::move(corruption)});
        }
        collectDamages(file, child, childKind, coverage, seenKinds, out);
    }
}

// The game's content folder seen through links, with one file of it replaced by a damaged copy.
class MirroredContent {
  public:
    MirroredContent(const fs::path& real, const std::string& damagedFile) : file_(root_ / damagedFile) {
        // Real folders along the damaged file's path, links for everything beside them.
        fs::path realFolder = real;
        fs::path mirrorFolder = root_.path();
        for (const fs::path& part : fs::path(damagedFile)) {
            fs::create_directories(mirrorFolder);
            for (const auto& entry : fs::directory_iterator(realFolder))
                if (entry.path().filename() != part)
                    fs::create_symlink(entry.path(), mirrorFolder / entry.path().filename());
            realFolder /= part;
            mirrorFolder /= part;
        }
    }
    const fs::path& root() const { return root_.path(); }
    void write(const json& damaged) const { std::ofstream(file_) << damaged.dump(); }

  private:
    test::TempFolder root_;
    fs::path file_;
};

// What scene `index` did with one file damaged.
struct Outcome {
    enum { Refused, Played, PlayedWithFaults } kind = Refused;
    std::string broken;  // empty when it kept the promise, else what went wrong
};

// `parsed` keeps the trees of the files no copy damages, so each copy parses only its own file.
Outcome playDamaged(const fs::path& contentRoot, int index, const std::shared_ptr<ParsedFiles>& parsed) {
    game::resetGameStatics();
    MemoryStore store;
    World world(store, {.contentRoot = contentRoot, .parsedFiles = parsed});
    Engine& engine = world.engine();
    try {
        if (!engine.loadSceneNow(index)) {
            // The game shows this on its error screen: it must say which file and where in it.
            const std::string& message = engine.loadError();
            const std::string folder = contentRoot.string() + "/";
            const auto place = message.find(".json: ");
            if (!message.starts_with(folder) || place == std::string::npos || message.size() <= place + 7)
                return {Outcome::Refused, "the error does not name the file and the place: " + message};
            return {Outcome::Refused, {}};
        }
        engine.runFrames(kFramesOfPlay);
    } catch (const std::exception& e) {
        return {Outcome::Played, std::string("an exception got out of the engine: ") + e.what()};
    }
    return {engine.faultCount() > 0 ? Outcome::PlayedWithFaults : Outcome::Played, {}};
}

// A content file to damage and the scene that reads it.
struct DamagedFile {
    std::string file;  // under the content folder
    int scene;
    Coverage coverage;
};

void PrintTo(const DamagedFile& f, std::ostream* out) {
    *out << f.file << " (scene " << f.scene << ")";
}

void addPrefabsNamedIn(const json& v, std::set<std::string>& prefabs) {
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            // An object's "prefab" names its prefab by id; a field names one as "prefab:<id>".
            if (it.key() == "prefab" && it->is_string() && !it->get<std::string>().starts_with("prefab:"))
                prefabs.insert("prefabs/" + it->get<std::string>() + ".json");
            addPrefabsNamedIn(*it, prefabs);
        }
    } else if (v.is_array()) {
        for (const json& e : v) addPrefabsNamedIn(e, prefabs);
    } else if (v.is_string() && v.get<std::string>().starts_with("prefab:")) {
        prefabs.insert("prefabs/" + v.get<std::string>().substr(7) + ".json");
    }
}

json readJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// The menu's scene file, the first level's (value by value) and every prefab the first level uses:
// together they hold every kind of object the game has.
std::vector<DamagedFile> filesToDamage() {
    const fs::path content = WorldOptions::defaultContentRoot();
    const json build = readJson(content / "build.json");
    if (!build.is_object() || !build.contains("scenes") || build["scenes"].size() < 2) return {};
    const Coverage most = everyValueAsked() ? Coverage::EveryValue : Coverage::EachKind;
    std::vector<DamagedFile> files = {{build["scenes"][0].get<std::string>(), 0, most},
                                      {build["scenes"][1].get<std::string>(), 1, Coverage::EveryValue}};
    std::set<std::string> prefabs;
    for (std::set<std::string> next = {files[1].file}; !next.empty();) {
        std::set<std::string> named;
        for (const std::string& file : next) addPrefabsNamedIn(readJson(content / file), named);
        next.clear();
        for (const std::string& prefab : named)
            if (prefabs.insert(prefab).second) next.insert(prefab);
    }
    for (const std::string& prefab : prefabs) files.push_back({prefab, 1, most});
    return files;
}

class DamagedContent : public ::testing::TestWithParam<DamagedFile> {};

std::string testName(const ::testing::TestParamInfo<DamagedFile>& info) {
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace

TEST_P(DamagedContent, EveryDamagedValueGivesAClearErrorOrAGameThatRuns) {
    const DamagedFile& target = GetParam();
    const fs::path real = fs::absolute(WorldOptions::defaultContentRoot());
    const json original = readJson(real / target.file);
    ASSERT_FALSE(original.is_discarded()) << target.file << " is not JSON";
    MirroredContent mirror(real, target.file);
    std::vector<Damage> damages;
    std::set<std::string> seenKinds;
    collectDamages(original, json::json_pointer(), "", target.coverage, seenKinds, damages);
    int outcomes[3] = {};
    const auto parsed = std::make_shared<ParsedFiles>();
    for (const Damage& damage : damages) {
        mirror.write(damage.appliedTo(original));
        const Outcome outcome = playDamaged(mirror.root(), target.scene, parsed);
        EXPECT_EQ(outcome.broken, "") << target.file << ": " << damage.what();
        ++outcomes[outcome.kind];
    }
    std::printf(
        "%s: %zu damaged copies; %d refused with a content error, %d played, %d played with calls "
        "stopped by faults\n",
        target.file.c_str(), damages.size(), outcomes[Outcome::Refused], outcomes[Outcome::Played],
        outcomes[Outcome::PlayedWithFaults]);
}

INSTANTIATE_TEST_SUITE_P(RealContent, DamagedContent, ::testing::ValuesIn(filesToDamage()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DamagedContent);
