// Files that once crashed the scene loader or slipped a wrong value past it, found by fuzzing and
// by reading the loader with a fuzzer's eye. Each now gives a content error that names the file
// and the place in it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/anim/AnimAssets.h"
#include "platform/content/Content.h"
#include "platform/render/RenderAssets.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
namespace fs = std::filesystem;

namespace {

struct Counter : Behaviour {
    static constexpr std::string_view kClassName = "Counter";
    int count = 0;
    int limit = 0;
    void setLimit(int value) {
        if (value < 0) throw std::invalid_argument("limit must not be negative");
        limit = value;
    }
};

std::string nested(int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "Box", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + "{}" + close + "]}";
}

// The message of loading `text` as a scene file, or "(loaded)".
std::string loadError(const std::string& text) {
    const fs::path file =
        fs::temp_directory_path() / ("prowl-finding-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << text;
    Engine engine;
    engine.classes().add<Counter>().field("count", &Counter::count).setter("limit", &Counter::setLimit);
    Content content(engine, fs::temp_directory_path());
    std::string message = "(loaded)";
    try {
        content.loadSceneFile(file.string(), 1);
    } catch (const ContentError& e) {
        message = e.what();
    }
    fs::remove(file);
    return message;
}

}  // namespace

TEST(LoaderFindings, BrokenFilesGiveAContentErrorNamingThePlace) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // the end of the message, after the file's path
    };
    const Case cases[] = {
        // Escaped the loader as a JSON library error that named no file.
        {"a scene name that is not a string", R"({"name": 5, "objects": []})",
         ": name: expected a string, found number"},
        // Made an object of infinite size.
        {"a scale too large for a float", R"({"objects": [{"name": "A", "scale": 1e300}]})",
         ": objects[0](A).scale: expected a finite number"},
        // Wrapped round to -1.
        {"a whole number past the signed 64-bit range",
         R"({"objects": [{"name": "A", "components": [{"class": "Counter", "count": 18446744073709551615}]}]})",
         ": objects[0](A).components[0](Counter).count: the number is out of range"},
        // Escaped the loader as the setter's own exception, naming neither file nor field.
        {"a value its setter refuses",
         R"({"objects": [{"name": "A", "components": [{"class": "Counter", "limit": -1}]}]})",
         ": objects[0](A).components[0](Counter).limit: limit must not be negative"},
        // Ran out of stack while building the objects one level at a time.
        {"objects nested thousands of levels deep", nested(3000), ": nested more than 200 levels deep"},
        // Every path below the object held the whole name: a 1 MB name over 2,000 children took
        // 2.3 GB to load.
        {"a parent's name of 100,000 letters",
         R"({"objects": [{"name": ")" + std::string(100'000, 'a') +
             R"(", "children": [{"components": [{"class": "Counter", "size": 1}]}]}]})",
         ": objects[0](" + std::string(48, 'a') +
             "...).children[0].components[0](Counter): unknown field 'size' of Counter"},
        // Cut between the bytes of a character, the message would be no UTF-8 (and no JSON string).
        {"a long name cut at a character of two bytes",
         R"({"objects": [{"name": ")" + std::string(47, 'a') + "\xc3\xa9\xc3\xa9" + std::string(100, 'b') +
             R"(", "components": [{"class": "Counter", "size": 1}]}]})",
         ": objects[0](" + std::string(47, 'a') +
             "...).components[0](Counter): unknown field 'size' of Counter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = loadError(c.text);
        EXPECT_TRUE(message.starts_with(fs::temp_directory_path().string() + "/prowl-finding-")) << message;
        EXPECT_TRUE(message.ends_with(c.expected)) << message;
    }
}

TEST(LoaderFindings, NestingThatScenesUseStillLoads) {
    EXPECT_EQ(loadError(nested(60)), "(loaded)");
}

// A copy of a prefab that names a class of the prefab's components more often than the prefab has
// it lays the first over the prefab's own and adds the rest, each its own. Each one after the
// second was laid over the one added before it, read past the end of the list of which
// components were already taken, and marked one there.
TEST(LoaderFindings, EachComponentACopyAddsIsItsOwn) {
    test::TempFolder root;
    std::filesystem::create_directories(root / "prefabs");
    test::writeBytes(root / "prefabs" / "box.json",
                     R"({"name": "Box", "components": [{"class": "Counter"}]})");
    constexpr int kNamed = 100;
    std::string components;
    for (int i = 1; i <= kNamed; ++i)
        components +=
            std::string(i > 1 ? ", " : "") + R"({"class": "Counter", "count": )" + std::to_string(i) + "}";
    test::writeBytes(root / "scene.json",
                     R"({"objects": [{"prefab": "box", "components": [)" + components + "]}]}");
    Engine engine;
    engine.classes().add<Counter>().field("count", &Counter::count);
    Content content(engine, root.path());
    const std::unique_ptr<Scene> scene = content.loadSceneFile((root / "scene.json").string(), 1);
    ASSERT_EQ(scene->objects().size(), 1u);
    const auto& made = scene->objects().front()->components();
    ASSERT_EQ(made.size(), static_cast<std::size_t>(kNamed));
    for (int i = 1; i <= kNamed; ++i)
        EXPECT_EQ(dynamic_cast<const Counter&>(*made[static_cast<std::size_t>(i - 1)]).count, i);
}

// An asset file with a hundred thousand joints or tracks, each checked against those before it,
// held the game for minutes: 40,000 joints took 16 s to load, 20,000 tracks 2.7 s (the fuzz
// build). Past a bound far above the game's own models and clips, the file is refused at once.
TEST(LoaderFindings, AssetFilesWithFarTooManyEntriesAreRefusedNamingTheField) {
    const auto many = [](int count, const std::string& entry) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            std::string one = entry;
            if (const auto at = one.find('@'); at != std::string::npos) one.replace(at, 1, std::to_string(i));
            list += (i > 0 ? ", " : "") + one;
        }
        return "[" + list + "]";
    };
    const std::string part = R"({"joint": "j0", "shape": "box", "size": [1, 1, 1]})";
    struct Case {
        const char* name;
        std::string kind, file, text;
        const char* expected;  // the end of the message
    };
    const Case cases[] = {
        {"model joints", "model", "models/many.json",
         R"({"materials": ["m"], "joints": )" + many(257, R"({"name": "j@"})") + R"(, "parts": [)" + part +
             "]}",
         "many.json: joints: expected at most 256 entries, found 257"},
        {"model parts", "model", "models/many.json",
         R"({"materials": ["m"], "joints": [{"name": "j0"}], "parts": )" + many(1025, part) + "}",
         "many.json: parts: expected at most 1024 entries, found 1025"},
        {"model slots", "model", "models/many.json",
         R"({"materials": )" + many(65, R"("m@")") + R"(, "joints": [{"name": "j0"}], "parts": []})",
         "many.json: materials: expected at most 64 entries, found 65"},
        {"clip tracks", "clip", "clips/many.json",
         R"({"name": "many", "length": 1, "tracks": )" +
             many(513, R"({"joint": "j@", "channel": "position", "keys": [[0, [0, 0, 0]]]})") + "}",
         "many.json: tracks: expected at most 512 entries, found 513"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder root;
        std::filesystem::create_directories((root / c.file).parent_path());
        test::writeBytes(root / c.file, c.text);
        Engine engine;
        Content content(engine, root.path());
        registerRenderAssets(content);
        registerAnimAssets(content);
        std::string message = "(loaded)";
        try {
            content.asset(c.kind, "many");
        } catch (const ContentError& e) {
            message = e.what();
        }
        EXPECT_TRUE(message.ends_with(c.expected)) << message;
    }
}
