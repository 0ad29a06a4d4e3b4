// The fuzz target bodies: a scratch folder per process and a fresh world per input, then the store
// file reader, the scene and prefab loaders, the replay reader and the control line.

#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ControlLine.h"
#include "app/ReplayFile.h"
#include "app/World.h"
#include "game/GameClasses.h"
#include "platform/content/ContentLimits.h"
#include "platform/content/JsonReader.h"
#include "platform/content/JsonText.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Model.h"
#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFormat.h"

namespace prowl::fuzz {

namespace fs = std::filesystem;

namespace {

// A fuzzer treats an abort as a finding; the message says which promise broke.
[[noreturn]] void broken(const std::string& promise) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise.c_str());
    std::abort();
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) broken("the scratch file " + path.string() + " can be written");
}

// A folder of this process under the system's temporary folder, emptied at exit. It mirrors the
// game's content folder through links, so a fuzzed prefab, model, clip or texture sits among the
// real ones.
class Scratch {
  public:
    static Scratch& get() {
        static Scratch scratch;
        return scratch;
    }
    const fs::path& folder() const { return folder_; }
    const fs::path& content() const { return content_; }
    fs::path storeFile() const { return folder_ / "store.txt"; }
    fs::path prefabFile() const { return fuzzedFile("prefabs"); }
    // The fuzzed file of an asset kind's folder ("models", "clips", ...).
    fs::path fuzzedFile(std::string_view folder) const {
        return content_ / folder / (std::string(kPrefabId) + ".json");
    }
    static constexpr std::string_view kPrefabId = "fuzz-input";

    // Removes what a reading left beside the store file (damaged files set aside).
    void clearStoreFolder() const {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder_, error))
            if (entry.path().filename().string().starts_with("store.txt")) fs::remove(entry.path(), error);
    }

  private:
    Scratch() {
        folder_ = fs::temp_directory_path() / ("prowl-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        content_ = folder_ / "content";
        const fs::path real = fs::absolute(WorldOptions::defaultContentRoot());
        static constexpr std::string_view kFuzzedFolders[] = {"prefabs", "models", "clips", "textures",
                                                              "materials"};
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(real, error)) {
            const std::string name = entry.path().filename().string();
            if (std::find(std::begin(kFuzzedFolders), std::end(kFuzzedFolders), name) ==
                std::end(kFuzzedFolders)) {
                fs::create_directories(content_);
                fs::create_symlink(entry.path(), content_ / name);
                continue;
            }
            fs::create_directories(content_ / name);
            for (const auto& inner : fs::directory_iterator(entry.path(), error))
                fs::create_symlink(inner.path(), content_ / name / inner.path().filename());
        }
        // The material that shows the fuzzed texture.
        writeFile(fuzzedFile("materials"), R"({"texture": "texture:fuzz-input"})");
    }
    ~Scratch() {
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    fs::path folder_;
    fs::path content_;
};

// A world over the scratch content with the game's statics as a fresh process has them.
struct FreshWorld {
    FreshWorld() : world(store, {.contentRoot = Scratch::get().content()}) { game::resetGameStatics(); }
    DevLog storeLog;
    MemoryStore store{storeLog};
    World world;
};

// Level 1: the loaded scene plays as a level, so the level rules run over the fuzzed objects.
constexpr int kSceneIndex = 1;
constexpr int kFramesAfterLoad = 2;

// Runs the frames after a load, each drawn on the CPU as a window's would be (every model, the
// terrain, the shadows and the UI laid out), at a small size.
void playAndDraw(Engine& engine) {
    DevLog log;
    FrameBuilder builder(log);
    for (int frame = 0; frame < kFramesAfterLoad; ++frame) {
        engine.runFrame();
        builder.build(engine.scene(), 320, 180);
    }
}

// ---- The store file reader ----

// `bytes` as the lines above the checksum, with the checksum that makes them pass it: without it
// almost every generated input would stop at the checksum and never reach the line reader.
std::string sealed(std::string_view bytes) {
    std::string body(bytes);
    if (!body.empty() && body.back() != '\n') body += '\n';
    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(crc32(body)));
    return body + "end " + checksum + "\n";
}

void readStoreText(std::string_view bytes) {
    const ParsedStore parsed = parseStore(bytes);
    if (parsed.damage.empty()) {
        for (const auto& [key, value] : parsed.entries)
            if (!IntStore::validKey(key)) broken("a sound file holds valid keys only");
        if (parseStore(formatStore(parsed.entries)).entries != parsed.entries)
            broken("the entries of a sound file read back the same after writing them");
    } else if (!parsed.entries.empty()) {
        broken("a damaged file reads as no entries");
    }

    const Scratch& scratch = Scratch::get();
    scratch.clearStoreFolder();
    writeFile(scratch.storeFile(), bytes);
    DevLog log;
    FileStore store(log, scratch.storeFile());
    if (store.entries() != parsed.entries) broken("FileStore reads what parseStore reads");
    if (!parsed.damage.empty() && fs::exists(scratch.storeFile()))
        broken("a damaged store file is moved aside");
}

}  // namespace

void readStoreFile(std::string_view bytes) {
    readStoreText(bytes);
    readStoreText(sealed(bytes));
}

// ---- The scene and prefab loaders ----

void loadSceneFile(std::string_view bytes) {
    const fs::path file = Scratch::get().folder() / "scene.json";
    writeFile(file, bytes);
    FreshWorld fresh;
    Engine& engine = fresh.world.engine();
    try {
        engine.adoptScene(fresh.world.content().loadSceneFile(file.string(), kSceneIndex));
    } catch (const ContentError&) {
        return;  // the loader's own error, naming the file: what broken content should give
    }
    playAndDraw(engine);
}

void loadPrefabFile(std::string_view bytes) {
    writeFile(Scratch::get().prefabFile(), bytes);
    FreshWorld fresh;
    Engine& engine = fresh.world.engine();
    std::shared_ptr<Template> prefab;
    try {
        prefab = fresh.world.content().asset<Template>(Scratch::kPrefabId);
    } catch (const ContentError&) {
        return;
    }
    if (!prefab) broken("a loaded prefab is a template");
    Scene& scene = engine.resetScene(kSceneIndex);
    scene.instantiate(*prefab, Vec3{0.0f}, Quat{1, 0, 0, 0});
    scene.instantiate(*prefab, Vec3{5.0f, 0.0f, 5.0f}, Quat{1, 0, 0, 0});
    playAndDraw(engine);
}

}  // namespace prowl::fuzz

namespace prowl::fuzz {

namespace {

// The build id the fuzzed replays carry (fuzz/seeds/replay): a replay of any other is refused
// before its first event, which leaves nothing to fuzz.
constexpr std::string_view kReplayBuild = "fuzz";
// Frames a replayed or controlled run plays at most: every start step, the first steps of play,
// a tap's way through the UI.
constexpr std::uint64_t kMostFramesPlayed = 90;

std::string replayText(const RecordedRun& run) {
    std::string text = replayHeader(kReplayBuild, run);
    for (const TimedInput& input : run.inputs) text += replayLine(input);
    return text + replayEnd(run.frames);
}

bool sameRun(const RecordedRun& a, const RecordedRun& b) {
    return a.seed == b.seed && a.scene == b.scene && a.mode == b.mode && a.store == b.store &&
           a.canQuit == b.canQuit && a.inputs == b.inputs && a.frames == b.frames;
}

// A headless run with its store in memory, over the game's own content.
Options headlessOptions() {
    Options options;
    options.host = Options::HostKind::Headless;
    options.memoryStore = true;
    return options;
}

}  // namespace

void readReplayFile(std::string_view bytes) {
    auto read = readReplayText(bytes, kReplayBuild);
    auto* run = std::get_if<RecordedRun>(&read);
    if (!run) return;  // refused with a message, as a replay should be
    const std::string written = replayText(*run);
    auto again = readReplayText(written, kReplayBuild);
    const auto* back = std::get_if<RecordedRun>(&again);
    if (!back) broken("a replay written from one that reads reads too: " + std::get<std::string>(again));
    if (!sameRun(*run, *back)) broken("a replay reads back as the same run after writing it");

    Options options = headlessOptions();
    playBack(options, std::move(*run));
    options.frames = std::min<std::uint64_t>(options.frames.value_or(0), kMostFramesPlayed);
    // The events past the frames played reach the game on the last one, so each of them is met.
    const std::uint64_t last = options.frames.value_or(0) == 0 ? 0 : *options.frames - 1;
    for (TimedInput& input : options.inputs) input.frame = std::min(input.frame, last);
    game::resetGameStatics();
    App app(options);
    std::string error = app.scriptProblem();
    if (!error.empty()) return;  // refused before it starts, as the game refuses it
    if (!app.start(error)) broken("a replay's first scene loads: " + error);
    while (app.framesRun() < *options.frames && !app.engine().quitRequested()) app.frame();
}

void runControlLines(std::string_view bytes) {
    Options options = headlessOptions();
    options.control = true;
    game::resetGameStatics();
    App app(options);
    std::string error;
    if (!app.start(error)) broken("the menu loads: " + error);
    ControlLine control(app);
    std::uint64_t framesLeft = kMostFramesPlayed;
    while (!bytes.empty() && !control.quitAsked()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string line(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        // A step of more frames than are left asks for what is left: the fuzzer's time goes on
        // commands, not on frames of play.
        nlohmann::json command = parseJson(line, false);
        if (command.is_object() && command.contains("step") && command["step"].is_number_unsigned() &&
            command["step"].get<std::uint64_t>() > framesLeft) {
            command["step"] = framesLeft;
            line = command.dump();
        }
        const std::uint64_t before = app.framesRun();
        nlohmann::json answer;
        try {
            answer = control.answer(line);
        } catch (const std::exception& e) {
            broken(std::string("a control line gets an answer, not an exception: ") + e.what());
        }
        framesLeft -= std::min(framesLeft, app.framesRun() - before);
        if (!answer.is_object()) broken("every answer is a JSON object");
        try {
            static_cast<void>(answer.dump());
        } catch (const std::exception& e) {
            broken(std::string("every answer can be written as a line: ") + e.what());
        }
    }
}

}  // namespace prowl::fuzz

namespace prowl::fuzz {

void loadAssetFile(std::string_view bytes) {
    const Scratch& scratch = Scratch::get();
    for (std::string_view folder : {"models", "clips", "textures"})
        writeFile(scratch.fuzzedFile(folder), bytes);
    FreshWorld fresh;
    Content& content = fresh.world.content();
    const std::string fuzzed(Scratch::kPrefabId);
    // The fuzzed asset of `kind` when it loads, else `fallback`, a real one.
    auto either = [&](std::string_view kind, const std::string& fallback) -> std::string {
        try {
            content.asset(kind, fuzzed);
            return std::string(kind) + ":" + fuzzed;
        } catch (const ContentError&) {
            return fallback;
        }
    };
    const std::string model = either("model", "model:lion/male");
    const std::string clip = either("clip", "clip:lion/walk");
    const std::string material =
        either("texture", "").empty() ? "material:lion/skin" : either("material", "material:lion/skin");
    // One material for every slot the model has.
    const auto shown = content.asset<Model>(model.substr(model.find(':') + 1));
    nlohmann::json materials = nlohmann::json::array();
    for (std::size_t i = 0; i < std::max<std::size_t>(shown->materialSlots.size(), 1); ++i)
        materials.push_back(material);
    const nlohmann::json scene = {
        {"objects",
         {{{"name", "Sun"}, {"rotation", {50, 35, 0}}, {"components", {{{"class", "Sun"}}}}},
          {{"name", "Camera"}, {"position", {0, 1.5, -4}}, {"components", {{{"class", "Camera"}}}}},
          {{"name", "Shown"},
           {"components",
            {{{"class", "Animation"}, {"clips", {clip}}, {"autoPlay", clip}},
             {{"class", "ModelRenderer"}, {"model", model}, {"materials", materials}}}}}}}};
    const fs::path file = scratch.folder() / "asset-scene.json";
    writeFile(file, scene.dump());
    Engine& engine = fresh.world.engine();
    try {
        engine.adoptScene(content.loadSceneFile(file.string(), kSceneIndex));
    } catch (const ContentError& e) {
        broken(std::string("a scene of assets that load loads too: ") + e.what());
    }
    playAndDraw(engine);
}

}  // namespace prowl::fuzz

namespace prowl::fuzz {

void readJsonText(std::string_view bytes) {
    constexpr int kDepth = limits::kMaxJsonDepth;  // as deep as the content loader reads
    const std::string text(bytes);
    const OwnedJson quick = prowl::readJsonText(text, kDepth);
    if (!quick) return;  // left to the library's parser
    const nlohmann::json library = parseJson(text, false);
    if (library.is_discarded()) broken("a text the quick reader takes is JSON to the library too");
    // The dump tells 1 from 1.0 and 1 from -1 written as signed: the same text, the same kinds.
    if (quick->dump() != library.dump()) broken("the quick reader's tree is the library's");
    std::string tags;
    const auto kinds = [&](const auto& self, const nlohmann::json& v) -> void {
        tags += static_cast<char>('a' + static_cast<int>(v.type()));
        if (v.is_structured())
            for (const nlohmann::json& child : v) self(self, child);
    };
    kinds(kinds, *quick);
    const std::string quickKinds = std::move(tags);
    tags.clear();
    kinds(kinds, library);
    if (quickKinds != tags) broken("every number of the quick reader's tree is of the library's kind");
    if (nestsDeeperThan(text, kDepth)) broken("a text nested deeper than the bound is left to the library");
}

}  // namespace prowl::fuzz
