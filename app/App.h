#pragma once
// One run of the game as every host drives it: the store chosen by the options, the world, the
// log's writers, and the inputs scripted on the command line. Hosts call frame() once per fixed
// frame of 1/60 s and draw in between as often as the screen refreshes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/Options.h"
#include "app/Pilot.h"
#include "app/ReplayRecorder.h"
#include "app/World.h"
#include "game/shared/ProcessValues.h"
#include "platform/engine/TextFile.h"

namespace prowl {

class App {
  public:
    // The store is the file of --store, memory for --memory-store (and for headless runs without
    // --store), else the player's save file.
    explicit App(const Options& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    World& world() { return *world_; }
    Engine& engine() { return world_->engine(); }
    const Options& options() const { return options_; }

    // What is wrong with the scripted inputs (a --press of a class or handler that no scene has),
    // or empty when nothing is.
    std::string scriptProblem() const;
    // What is wrong with a press of "Class.Handler" (no such class or handler), or empty.
    std::string pressProblem(const std::string& name) const;
    // Loads the first scene. Returns false, with the message in `error`, when the content is broken.
    bool start(std::string& error);
    // The one way input reaches the game: the event waits for the input step of the next frame.
    void event(InputEvent e);
    // Runs one frame: the inputs scripted for this frame go in as events, then the engine's frame.
    void frame();
    std::uint64_t framesRun() const { return framesRun_; }
    // The build-list index of the scene in play (0 the menu, 1 to 12 the levels).
    int sceneIndex() const { return world_->engine().scene().buildIndex(); }
    // Whether the store is kept in memory only (--memory-store, headless without --store, a replay).
    bool storeInMemory() const { return memoryStore_; }
    // Whether this run's input events replay it: the control line loads scenes with seeds of its
    // own, and a scene file is not in the build list.
    bool replayable() const { return !options_.control && options_.sceneFile.empty(); }
    // Writes every event from now on to `recorder`, which must outlive the app (--record).
    void recordTo(ReplayRecorder& recorder) { recorder_ = &recorder; }
    // Where the lines of --hash-every and --hash-dump go, one line a call without its line break;
    // standard output unless a host (the page's hash hook) takes them.
    void sendHashesTo(std::function<void(std::string_view)> out) { hashOut_ = std::move(out); }
    // What a recording of this run starts from: the seed, the first scene, the lion, the store and
    // whether the menu can quit.
    RecordedRun recordingStart() const;

    // The state of the run as one JSON object (the headless summary and the web's state hook), with
    // "lowestHunger": the least hunger any frame of the run ended with, and "hash": the state hash.
    nlohmann::json summary();

  private:
    void postScriptedInputs();
    void printHashes();

    Options options_;
    DevLog storeLog_;  // the store speaks before the world exists; its lines move to the engine's log
    std::vector<std::string> earlyLines_;
    bool memoryStore_ = false;
    std::unique_ptr<IntStore> store_;
    std::unique_ptr<World> world_;
    AppendedFile logFile_;
    std::unique_ptr<Pilot> autopilot_;    // with --autopilot [human]
    ReplayRecorder* recorder_ = nullptr;  // with --record
    std::function<void(std::string_view)> hashOut_;
    std::size_t nextInput_ = 0;
    std::uint64_t framesRun_ = 0;
    float lowestHunger_ = game::kFullHunger;
};

}  // namespace prowl
