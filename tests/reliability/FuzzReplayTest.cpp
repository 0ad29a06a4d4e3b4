// The short form of the fuzzers: every seed file and every input a fuzzer once broke the game with
// (fuzz/regressions/<target>/) runs through the fuzz target's body in the sanitizer build. A
// broken promise aborts the test binary, which names the file on its last line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/World.h"
#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> filesUnder(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && (extension.empty() || it->path().extension() == extension))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The models, clips and textures of the game.
std::vector<fs::path> assetFiles(const fs::path& content) {
    std::vector<fs::path> files;
    for (const char* folder : {"models", "clips", "textures"})
        for (fs::path& file : filesUnder(content / folder, ".json")) files.push_back(std::move(file));
    return files;
}

struct Target {
    const char* name;
    std::function<void(std::string_view)> body;
    std::vector<fs::path> seeds;
};

}  // namespace

TEST(FuzzReplay, SeedsAndPastFindingsKeepEveryPromise) {
    const fs::path fuzz = PROWL_FUZZ_FOLDER;
    const fs::path content = prowl::WorldOptions::defaultContentRoot();
    const Target targets[] = {
        {"store", prowl::fuzz::readStoreFile, filesUnder(fuzz / "seeds" / "store", "")},
        {"json", prowl::fuzz::readJsonText, filesUnder(content / "prefabs", ".json")},
        {"scene", prowl::fuzz::loadSceneFile, filesUnder(content / "scenes", ".json")},
        {"prefab", prowl::fuzz::loadPrefabFile, filesUnder(content / "prefabs", ".json")},
        {"asset", prowl::fuzz::loadAssetFile, assetFiles(content)},
        {"replay", prowl::fuzz::readReplayFile, filesUnder(fuzz / "seeds" / "replay", "")},
        {"control", prowl::fuzz::runControlLines, filesUnder(fuzz / "seeds" / "control", "")},
    };
    for (const Target& target : targets) {
        // A moved or emptied seed folder would make this test pass on nothing.
        EXPECT_FALSE(target.seeds.empty()) << "no seed files for the " << target.name << " target";
        std::vector<fs::path> inputs = target.seeds;
        for (const fs::path& finding : filesUnder(fuzz / "regressions" / target.name, ""))
            inputs.push_back(finding);
        for (const fs::path& input : inputs) {
            SCOPED_TRACE(input.string());
            std::fprintf(stderr, "replaying %s\n", input.c_str());  // the last line, should it abort
            target.body(bytesOf(input));
        }
    }
}
