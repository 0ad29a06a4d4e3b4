// The page saves a replay as a download.

#include <emscripten.h>

#include <memory>
#include <string>

#include "app/ReplaySaving.h"

namespace prowl {
namespace {

// JavaScript, which clang-format would garble.
// clang-format off
EM_JS(void, prowl_page_download, (const char* name, const char* text), {
    if (Module.prowlDownload) Module.prowlDownload(UTF8ToString(name), UTF8ToString(text));
});
// clang-format on

class WebReplaySaver final : public ReplaySaver {
  public:
    WebReplaySaver(const App& app, const ReplayRecorder& recorder) : app_(app), recorder_(recorder) {}

    std::string saveReplay(std::string& /*failure*/) override {
        const int scene = app_.sceneIndex();
        // Only a one-digit scene gets the extra zero, so names sort by scene up to 99: scene 3
        // with 120 frames run gives "prowl-scene-03-frame-121.replay".
        const std::string name = std::string("prowl-scene-") + (scene >= 0 && scene < 10 ? "0" : "") +
                                 std::to_string(scene) + "-frame-" + std::to_string(app_.framesRun() + 1) +
                                 ".replay";
        // The frame count passed here must match the one in the name. The replay text is a
        // temporary that lives until this call returns, which is long enough because UTF8ToString
        // copies both strings into JavaScript first.
        prowl_page_download(name.c_str(), recorder_.replay(app_.framesRun() + 1).c_str());
        return name;
    }

  private:
    // Held by reference, not owned: the app and the recorder must outlive the saver.
    const App& app_;
    const ReplayRecorder& recorder_;
};

}  // namespace

std::unique_ptr<ReplaySaver> makeReplaySaver(const App& app, const ReplayRecorder& recorder) {
    return std::make_unique<WebReplaySaver>(app, recorder);
}

}  // namespace prowl
