// prowl: parses the command line, picks the host and runs it until the run is over, the player
// quits or a signal (SIGINT, SIGTERM) asks it to stop; each way writes the store on the way out.

#include <prowl/BuildId.h>

#include <iostream>
#include <memory>

#include "app/App.h"
#include "app/ControlHost.h"
#include "app/HeadlessHost.h"
#include "app/Options.h"
#include "app/QuitSignals.h"
#include "app/ReplayFile.h"
#include "app/ReplaySaving.h"

namespace prowl {
// The window host, when this build has one (app/WindowHost.cpp); nullptr otherwise.
std::unique_ptr<Host> makeWindowHost();

namespace {

// Takes the seed, first scene, lion, store, inputs and length of the run in the --replay file.
bool loadReplay(Options& options) {
    auto read = readReplay(options.replayPath, build::kBuildId);
    if (auto* message = std::get_if<std::string>(&read)) {
        std::cerr << "prowl: " << *message << '\n';
        return false;
    }
    playBack(options, std::move(std::get<RecordedRun>(read)));
    return true;
}

}  // namespace
}  // namespace prowl

int main(int argc, char** argv) {
    using namespace prowl;
    auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* message = std::get_if<std::string>(&parsed)) {
        std::cerr << "prowl: " << *message << "; see prowl --help\n";
        return 2;
    }
    Options options = std::get<Options>(parsed);
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    if (options.version) {
        std::cout << "prowl " << build::kVersion << " (build " << build::kBuildId << ")\n";
        return 0;
    }
    if (!options.replayPath.empty() && !loadReplay(options)) return 2;
    try {
        std::unique_ptr<Host> host;
        if (options.host == Options::HostKind::Headless && options.screenshot.empty())
            host = options.control ? std::unique_ptr<Host>(std::make_unique<ControlHost>())
                                   : std::make_unique<HeadlessHost>();
        else
            host = makeWindowHost();
        if (!host) {
            std::cerr << "prowl: this build has no window; run it with --headless\n";
            return 2;
        }
        App app(options);
        std::string error = app.scriptProblem();
        if (!error.empty()) {
            std::cerr << "prowl: " << error << '\n';
            return 2;
        }
        // Started before the first scene loads: the store as the run found it. Every run that
        // can be replayed keeps its replay, for the pause screen's SAVE REPLAY.
        std::unique_ptr<ReplayRecorder> recorder;
        std::unique_ptr<ReplaySaver> saver;
        if (app.replayable()) {
            recorder = std::make_unique<ReplayRecorder>(build::kBuildId, app.recordingStart());
            app.recordTo(*recorder);
            saver = makeReplaySaver(app, *recorder);
            if (saver) app.engine().provide<ReplaySaver>(*saver);
        }
        if (!options.recordPath.empty() && !recorder->writeTo(options.recordPath)) {
            std::cerr << "prowl: cannot write the replay " << options.recordPath << '\n';
            return 2;
        }
        if (!host->init(app, error)) {
            std::cerr << "prowl: " << error << '\n';
            // Broken content unless the host names its own reason (no display, no GL).
            return host->exitCode() != 0 ? host->exitCode() : 3;
        }
        catchQuitSignals();
        while (!quitSignal() && host->frame()) {
        }
        host->shutdown();
        if (!options.recordPath.empty() && !recorder->finish(app.framesRun())) {
            std::cerr << "prowl: cannot write the replay " << options.recordPath << '\n';
            return 4;
        }
        return quitSignal() ? 128 + quitSignal() : host->exitCode();
    } catch (const std::exception& e) {
        // Nothing should reach here; if it does, say what happened instead of a stack trace.
        std::cerr << "prowl: " << e.what() << '\n';
        return 4;
    }
}
