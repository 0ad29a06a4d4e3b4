/*
 * Turns a replay's text into the hash lines of a headless run. The text is parsed and checked
 * first, then the app is driven frame by frame until the host stops, while a callback gathers the
 * lines.
 */
#include "app/ReplayHashes.h"

#include "app/App.h"
#include "app/HeadlessHost.h"
#include "app/ReplayFile.h"
#include "game/GameClasses.h"

namespace prowl {
namespace {

// The process-wide values of the caller's game, put back when the replay's run is over.
class KeptProcessValues {
  public:
    KeptProcessValues()
        : mode_(game::shared::selectLiontexture),
          hunger_(game::shared::palyerhealth),
          caught_(game::shared::CaughtEnemy) {
        // The initializers above have already copied the caller's values, so the reset cannot lose
        // them.
        game::resetGameStatics();
    }
    ~KeptProcessValues() {
        game::shared::selectLiontexture = mode_;
        game::shared::palyerhealth = hunger_;
        game::shared::CaughtEnemy = caught_;
    }
    KeptProcessValues(const KeptProcessValues&) = delete;
    KeptProcessValues& operator=(const KeptProcessValues&) = delete;

  private:
    int mode_;
    float hunger_;
    bool caught_;
};

}  // namespace

std::string replayHashes(const ReplayHashRequest& request) {
    auto read = readReplayText(request.replay, request.buildId);
    if (auto* problem = std::get_if<std::string>(&read)) return "error: " + *problem + "\n";
    Options options;
    options.host = Options::HostKind::Headless;
    options.memoryStore = true;
    options.contentDir = request.contentDir;
    options.hashEvery = request.every;
    options.hashDump = request.dump;
    playBack(options, std::move(std::get<RecordedRun>(read)));

    // Declared before the app, so it is destroyed after it: the values go back once the app is
    // gone, on the error return below too.
    const KeptProcessValues kept;
    // The callback holds a reference to this string, so it must outlive the app.
    std::string lines;
    App app(options);
    app.sendHashesTo([&lines](std::string_view line) {
        lines += line;
        lines += '\n';
    });
    HeadlessHost host;
    std::string error = app.scriptProblem();
    if (!error.empty() || !host.init(app, error)) return "error: " + error + "\n";
    while (host.frame()) {
    }
    host.shutdown();
    return lines;
}

}  // namespace prowl
