// A desktop game saves its replays in the data folder beside its save file, in replays/.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/ReplaySaving.h"
#include "platform/store/FileStore.h"

namespace prowl {
namespace {

std::string errorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

class FileReplaySaver final : public ReplaySaver {
  public:
    FileReplaySaver(const App& app, const ReplayRecorder& recorder, std::filesystem::path folder)
        : app_(app), recorder_(recorder), folder_(std::move(folder)) {}

    // replays/scene-05-frame-1234.replay: the scene and the frame tell the saves of a game apart.
    // Another game saved at the same frame of the same scene gets "-2", "-3" ... after the frame:
    // a replay once saved is never written over.
    std::string saveReplay(std::string& failure) override {
        std::error_code error;
        std::filesystem::create_directories(folder_, error);
        if (error) {
            failure = "creating the folder " + folder_.string() + ": " + error.message();
            return {};
        }
        const std::string text = recorder_.replay(app_.framesRun() + 1);
        char frame[48];
        std::snprintf(frame, sizeof frame, "scene-%02d-frame-%llu", app_.sceneIndex(),
                      static_cast<unsigned long long>(app_.framesRun() + 1));
        std::filesystem::path path;
        std::FILE* file = nullptr;
        for (int copy = 1; !file && copy <= kMostCopies; ++copy) {
            std::string name = frame;
            if (copy > 1) name.append("-").append(std::to_string(copy));
            path = folder_ / (name + ".replay");
            file = std::fopen(path.c_str(), "wbx");  // created afresh, or not at all
            if (!file && errno != EEXIST) break;
        }
        if (!file) {
            failure = errno == EEXIST ? "every name from " + std::string(frame) + ".replay to its copy " +
                                            std::to_string(kMostCopies) + " is taken in " + folder_.string()
                                      : "creating " + path.string() + ": " + errorText(errno);
            return {};
        }
        // A full disk often shows only when the buffered bytes go out, at the close: a replay cut
        // short there is no replay, so it goes and the button says it was not saved.
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        const int writeError = errno;
        if (std::fclose(file) != 0 || !written) {
            failure = "writing " + path.string() + ": " + errorText(written ? errno : writeError);
            std::filesystem::remove(path, error);
            return {};
        }
        return path.string();
    }

  private:
    static constexpr int kMostCopies = 1000;

    const App& app_;
    const ReplayRecorder& recorder_;
    std::filesystem::path folder_;
};

}  // namespace

std::unique_ptr<ReplaySaver> makeReplaySaver(const App& app, const ReplayRecorder& recorder) {
    // A store in memory has no save file to put replays beside, so callers must be ready for null.
    if (app.storeInMemory()) return nullptr;
    const std::string& store = app.options().storePath;
    // Follows the same rule as makePlayerStore(), so a store at saves/a.dat puts its replays in
    // saves/replays.
    const std::filesystem::path saveFile =
        store.empty() ? FileStore::defaultPath() : std::filesystem::path(store);
    return std::make_unique<FileReplaySaver>(app, recorder, saveFile.parent_path() / "replays");
}

}  // namespace prowl
