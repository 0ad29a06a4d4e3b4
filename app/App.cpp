#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/Autopilot.h"
#include "app/HumanAutopilot.h"
#include "app/PlayerStore.h"
#include "app/StateHash.h"
#include "app/Summary.h"
#include "game/frontend/MainMenu.h"
#include "platform/store/MemoryStore.h"

namespace prowl {
namespace {

// A line and its end, written without printf: the browser build has no other use for it.
void writeLine(std::FILE* to, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), to);
    std::fputc('\n', to);
}

void toStandardError(std::string_view line) {
    writeLine(stderr, line);
}

void toStandardOutput(std::string_view line) {
    writeLine(stdout, line);
}

}  // namespace

App::App(const Options& options) : options_(options), hashOut_(toStandardOutput) {
    storeLog_.addWriter([this](std::string_view line) { earlyLines_.emplace_back(line); });
    memoryStore_ =
        options.memoryStore || (options.host == Options::HostKind::Headless && options.storePath.empty());
    if (memoryStore_)
        store_ = std::make_unique<MemoryStore>(storeLog_);
    else
        store_ = makePlayerStore(storeLog_, options.storePath);
    for (const auto& [key, value] : options.startStore) store_->set(key, value);

    WorldOptions worldOptions{.seed = options.seed};
    if (!options.contentDir.empty()) worldOptions.contentRoot = options.contentDir;
    world_ = std::make_unique<World>(*store_, worldOptions);

    DevLog& log = world_->engine().log();
    if (options.logPath == "-") {
        log.addWriter(toStandardError);
    } else if (!options.logPath.empty()) {
        if (logFile_.open(options.logPath))
            log.addWriter([this](std::string_view line) { logFile_.writeLine(line); });
        else
            writeLine(stderr,
                      "prowl: cannot write the log file " + options.logPath + "; going on without it");
    }
    // What the store says concerns the player, with or without a log: progress that cannot be kept,
    // a save file that is a folder or was damaged. So it reaches standard error either way.
    const bool storeToStandardError = options.logPath != "-";
    for (const auto& line : earlyLines_) {
        if (storeToStandardError) writeLine(stderr, "prowl: " + line);
        log.write(line);
    }
    earlyLines_.clear();
    storeLog_ = DevLog();
    storeLog_.addWriter([&log, storeToStandardError](std::string_view line) {
        if (storeToStandardError) writeLine(stderr, "prowl: " + std::string(line));
        log.write(line);
    });

    world_->engine().setCanQuit(options.canQuit);
    if (options.mode) game::MainMenu::selectLiontexture = *options.mode;
    if (options.autopilot == Options::AutopilotKind::Sure) autopilot_ = std::make_unique<Autopilot>();
    if (options.autopilot == Options::AutopilotKind::Human)
        autopilot_ = std::make_unique<HumanAutopilot>(options.seed);
}

App::~App() {
    world_.reset();  // the world holds the store; it goes first
    store_.reset();
}

bool App::start(std::string& error) {
    Engine& engine = world_->engine();
    const int index = options_.scene.value_or(0);
    if (options_.sceneFile.empty()) {
        if (engine.loadSceneNow(index)) return true;
        error = engine.loadError();
        return false;
    }
    // A scene from a file plays as scene `index` of the build list; its buttons load from the list.
    try {
        // The path is the player's, from where they are: not a path inside the content folder.
        const std::string file = std::filesystem::absolute(options_.sceneFile).string();
        // Without a scene option the file gets -1, which is no index of the build list, where the
        // load above falls back to 0, the menu.
        engine.adoptScene(world_->content().loadSceneFile(file, options_.scene.value_or(-1)));
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void App::frame() {
    if (autopilot_)
        for (InputEvent& e : autopilot_->drive(world_->engine().scene())) event(std::move(e));
    postScriptedInputs();
    world_->engine().runFrame();
    // Counted after the engine's frame: the first frame takes the inputs scripted for frame 0, and
    // its hash is printed as frame 1.
    ++framesRun_;
    lowestHunger_ = std::min(lowestHunger_, game::shared::palyerhealth);
    printHashes();
}

// "hash FRAME HEX" and "hash-part FRAME NAME HEX": lines of their own, which no JSON line (the
// summary, --stats) starts like.
void App::printHashes() {
    // Zero turns the regular hash off and is tested first, since a remainder by zero is undefined.
    // With 60, frames 60, 120 and 180 print.
    const bool every = options_.hashEvery != 0 && framesRun_ % options_.hashEvery == 0;
    const bool dump = options_.hashDump == framesRun_;
    if (!every && !dump) return;
    const std::string frame = std::to_string(framesRun_);
    if (every) hashOut_("hash " + frame + " " + hashText(stateHash(*world_)));
    if (dump)
        for (const HashPart& part : stateHashParts(*world_))
            hashOut_("hash-part " + frame + " " + part.name + " " + hashText(part.hash));
}

RecordedRun App::recordingStart() const {
    return {.seed = options_.seed,
            .scene = options_.scene.value_or(0),
            .mode = options_.mode,
            .store = store_->entries(),
            .canQuit = options_.canQuit};
}

std::string App::scriptProblem() const {
    for (const TimedInput& input : options_.inputs) {
        if (input.event.kind != InputEvent::Kind::Press) continue;
        if (std::string problem = pressProblem(input.event.name); !problem.empty())
            return "--press " + problem;
    }
    return {};
}

// Splits at the first dot: "LionControl.LionJumpButton" gives the class LionControl and the
// handler LionJumpButton. It asks the engine's class table, not the scene in play, so a name can
// pass while no such object is loaded.
std::string App::pressProblem(const std::string& name) const {
    const auto dot = name.find('.');
    if (dot == std::string::npos) return name + ": a press names Class.Handler";
    const std::string className = name.substr(0, dot);
    const ClassInfo* info = world_->engine().classes().find(className);
    if (!info) return name + ": no scene has a class named " + className;
    if (!info->handler(name.substr(dot + 1))) return name + ": " + className + " has no handler of that name";
    return {};
}

void App::event(InputEvent e) {
    // Recorded before posting, because the post moves the event away.
    if (recorder_) recorder_->write(framesRun_, e);
    world_->devices().post(std::move(e));
}

// The cursor only moves forward, so the inputs must be in frame order: with frames 5 then 3, the
// second would wait until frame 5.
void App::postScriptedInputs() {
    while (nextInput_ < options_.inputs.size() && options_.inputs[nextInput_].frame <= framesRun_)
        event(options_.inputs[nextInput_++].event);
}

nlohmann::json App::summary() {
    nlohmann::json s = summarize(*world_, framesRun_);
    s["lowestHunger"] = lowestHunger_;
    s["hash"] = hashText(stateHash(*world_));
    return s;
}

}  // namespace prowl
