// Content written to hang or crash the loader: prefabs that name themselves, files that build
// without end, paths that are not files. Each must stop with a ContentError naming the file and
// what is wrong, quickly and in little memory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/World.h"
#include "platform/content/ContentLimits.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/TempFolder.h"

namespace prowl {
namespace {

namespace fs = std::filesystem;

// Plants cyclic, oversized and irregular files in a temporary content folder and loads each case
// through a World made for that load alone, so nothing read for one case can serve the next.
// errorOf wraps an objects array in scene.json and hands it to errorLoading, which returns the
// ContentError's text for the cases to search. nestingPrefab supplies files that stay short while
// the objects they build multiply with each level.
class HostileContent : public ::testing::Test {
  protected:
    HostileContent() { fs::create_directories(root_ / "prefabs"); }

    // A prefab id may hold a slash, as props/bush does, so the folders in between are made too.
    void write(const std::string& path, const std::string& text) const {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    // The error of loading a scene of `objects` through a fresh world over the test's folder.
    std::string errorOf(const std::string& objects) const {
        write("scene.json", R"({"name": "Test", "objects": )" + objects + "}");
        return errorLoading((root_ / "scene.json").string());
    }
    // With fromBuildList the file argument is not used: scene 0 of build.json is loaded instead.
    // Only a ContentError is caught, so another exception fails the test, and a load that ends
    // well gives "(loaded)", which matches no expected message.
    std::string errorLoading(const std::string& file, bool fromBuildList = false) const {
        MemoryStore store;
        World world(store, {.contentRoot = root_});
        try {
            if (fromBuildList)
                world.content().loadScene(0);
            else
                world.content().loadSceneFile(file, 1);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(loaded)";
    }

    test::TempFolder folder_;
    const fs::path root_ = folder_.path();
};

// A prefab file whose children are `copies` copies of the prefab `child`.
std::string nestingPrefab(const std::string& name, const std::string& child, int copies) {
    std::string children;
    // The comma goes before every copy but the first: two copies of "a" give {"prefab": "a"},
    // {"prefab": "a"}.
    for (int i = 0; i < copies; ++i)
        children += std::string(i ? ", " : "") + R"({"prefab": ")" + child + R"("})";
    return R"({"name": ")" + name + R"(", "children": [)" + children + "]}";
}

TEST_F(HostileContent, PrefabCyclesAreNamed) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> prefabs;  // id, file text
        std::string objects;
        std::string message;
    };
    const std::string bushInScene = R"([{"name": "Garden", "prefab": "props/bush"}])";
    // A prefab can come back to itself through its base, through a component's field or through a
    // child. The chain in the message runs from the prefab entered first to the point where one
    // repeats: entering a, then its base b, then a again gives "a -> b -> a". The last case mixes
    // two ways: a holds b as a child, and b has a as its base.
    const Case cases[] = {
        {"inherits itself",
         {{"props/bush", R"({"name": "Bush", "prefab": "props/bush"})"}},
         bushInScene,
         "prefab cycle: props/bush -> props/bush"},
        {"A inherits B inherits A",
         {{"a", R"({"name": "A", "prefab": "b"})"}, {"b", R"({"name": "B", "prefab": "a"})"}},
         R"([{"prefab": "a"}])",
         "prefab cycle: a -> b -> a"},
        {"a field names its own prefab",
         {{"props/bush",
           R"({"name": "Bush", "components": [{"class": "Scatter", "prefab": "prefab:props/bush", "count": 2}]})"}},
         R"([{"name": "Ring", "components": [{"class": "Scatter", "prefab": "prefab:props/bush", "count": 2}]}])",
         "prefab cycle: props/bush -> props/bush"},
        {"contains itself as a child",
         {{"props/bush", nestingPrefab("Bush", "props/bush", 1)}},
         bushInScene,
         "prefab cycle: props/bush -> props/bush"},
        {"contains its own base's child that is itself",
         {{"a", nestingPrefab("A", "b", 1)}, {"b", R"({"name": "B", "prefab": "a"})"}},
         R"([{"prefab": "a"}])",
         "prefab cycle: a -> b -> a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases use ids such as "a" again with other texts, so the files of the case before
        // must go. write makes the folder again.
        fs::remove_all(root_ / "prefabs");
        for (const auto& [id, text] : c.prefabs) write("prefabs/" + id + ".json", text);
        const std::string error = errorOf(c.objects);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("scene.json"), std::string::npos) << "names the scene file: " << error;
    }
}

TEST_F(HostileContent, LoadingStopsAtTheBudgetsNamedLimit) {
    // Twelve prefabs nesting four copies each would build 4^12 (16 million) objects.
    write("prefabs/n0.json", R"({"name": "Leaf"})");
    // n1 holds four n0 and n2 holds four n1, so n2 already has 16 leaves, and each further file
    // multiplies them by four.
    for (int i = 1; i <= 12; ++i)
        write("prefabs/n" + std::to_string(i) + ".json",
              nestingPrefab('N' + std::to_string(i), 'n' + std::to_string(i - 1), 4));
    // A chain of prefabs, each holding the next once: deep, not wide.
    for (int i = 0; i < 20; ++i)
        write("prefabs/deep" + std::to_string(i) + ".json",
              i == 19 ? R"({"name": "Bottom"})" : nestingPrefab("Deep", "deep" + std::to_string(i + 1), 1));
    // Sixteen components on each of 8^4 objects four levels down: 4,096 objects, 65,536 components.
    std::string components;
    for (int i = 0; i < 16; ++i) components += std::string(i ? ", " : "") + R"({"class": "Scatter"})";
    write("prefabs/c0.json", R"({"name": "Busy", "components": [)" + components + "]}");
    // c1 holds eight c0, and c4 holds 8^4 of them. With the objects in between that is 4,096 + 512
    // + 64 + 8 + 1 = 4,681 objects, so the message must name the components, not the objects.
    for (int i = 1; i <= 4; ++i)
        write("prefabs/c" + std::to_string(i) + ".json",
              nestingPrefab('C' + std::to_string(i), 'c' + std::to_string(i - 1), 8));

    struct Case {
        const char* what;
        std::string objects;
        std::string message;
    };
    // The first three limits come from the constants, so the expected texts follow a change to
    // them. The scatter range is written out and must be changed here by hand.
    const Case cases[] = {
        {"objects", R"([{"prefab": "n12"}])",
         "more than " + std::to_string(limits::kMaxObjectsPerScene) + " objects"},
        {"components", R"([{"prefab": "c4"}])",
         "more than " + std::to_string(limits::kMaxComponentsPerScene) + " components"},
        {"nesting", R"([{"prefab": "deep0"}])",
         "prefabs nest more than " + std::to_string(limits::kMaxPrefabNesting) + " deep"},
        {"scatter count",
         R"([{"name": "Ring", "components": [{"class": "Scatter", "prefab": "prefab:n0", "count": 1000000000}]}])",
         "components[0](Scatter).count: expected a count from 0 to 10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = errorOf(c.objects);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(HostileContent, OnlyRegularFilesWithinTheSizeLimitAreRead) {
    // Opening a FIFO to read normally waits for a writer, and none comes here, so the kind of file
    // has to be known before it is opened that way.
    ASSERT_EQ(::mkfifo((root_ / "fifo.json").c_str(), 0600), 0);
    fs::create_directories(root_ / "folder.json");
    {
        std::ofstream huge(root_ / "huge.json");
        // The filler alone is as long as the limit, and the JSON around it takes the file past it.
        // The text is valid JSON, so its size is the one reason to refuse it. The block closes the
        // stream, so every byte is written before the load.
        huge << R"({"objects": [], "note": ")" << std::string(limits::kMaxFileBytes, 'x') << "\"}";
    }
    write("prefabs/fifo-prefab.json", "");
    // mkfifo fails on a path that exists, so the plain file is removed first.
    fs::remove(root_ / "prefabs/fifo-prefab.json");
    ASSERT_EQ(::mkfifo((root_ / "prefabs/fifo-prefab.json").c_str(), 0600), 0);

    const std::string notRegular = "not a regular file";
    struct Case {
        std::string file;
        std::string message;
    };
    // The two devices give bytes without end, so a read up to the end of the file would not
    // return.
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: " + notRegular},
        {"/dev/urandom", "/dev/urandom: " + notRegular},
        {(root_ / "fifo.json").string(), "fifo.json: " + notRegular},
        {(root_ / "folder.json").string(), "folder.json: " + notRegular},
        {(root_ / "huge.json").string(),
         "huge.json: larger than the " + std::to_string(limits::kMaxFileBytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string error = errorLoading(c.file);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }

    // The build list and a prefab's id are other ways to reach a file, and both must meet the same
    // check as a path given directly.
    write("build.json", R"({"scenes": ["/dev/zero"]})");
    const std::string fromList = errorLoading("", true);
    EXPECT_NE(fromList.find("/dev/zero: " + notRegular), std::string::npos) << fromList;

    const std::string prefab = errorOf(R"([{"prefab": "fifo-prefab"}])");
    EXPECT_NE(prefab.find("fifo-prefab.json: " + notRegular), std::string::npos) << prefab;
}

}  // namespace
}  // namespace prowl
