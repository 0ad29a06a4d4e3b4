// The fuzz target bodies: a scratch folder per process and a fresh world per input, then the store
// file reader, then the scene and prefab loaders.

#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/World.h"
#include "game/GameClasses.h"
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
// game's content folder through links, so a fuzzed prefab sits among the real ones.
class Scratch {
  public:
    static Scratch& get() {
        static Scratch scratch;
        return scratch;
    }
    const fs::path& folder() const { return folder_; }
    const fs::path& content() const { return content_; }
    fs::path storeFile() const { return folder_ / "store.txt"; }
    fs::path prefabFile() const { return content_ / "prefabs" / (std::string(kPrefabId) + ".json"); }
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
        fs::create_directories(content_ / "prefabs");
        const fs::path real = fs::absolute(WorldOptions::defaultContentRoot());
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(real, error))
            if (entry.path().filename() != "prefabs")
                fs::create_symlink(entry.path(), content_ / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "prefabs", error))
            fs::create_symlink(entry.path(), content_ / "prefabs" / entry.path().filename());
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
    engine.runFrames(kFramesAfterLoad);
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
    engine.runFrames(kFramesAfterLoad);
}

}  // namespace prowl::fuzz
