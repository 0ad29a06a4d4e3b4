// Scene and prefab files: what they build, and the message every broken file gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/content/Content.h"
#include "platform/content/ParsedFiles.h"
#include "platform/engine/Engine.h"
#include "tests/support/TempFolder.h"

using namespace prowl;

namespace {

// Writes small scene and prefab files into a temporary folder, loads them through Content and
// checks the objects built or the text of the ContentError thrown. Thing carries plain values,
// object, component, prefab and handler references, so one class exercises each kind of field used
// here. The fixture registers it with the engine in SetUp, before a file can name it. Tests write
// their prefabs before the load that needs them, and mostly share one Content made on first use;
// the last test makes a new one for each step.
struct Thing : Behaviour {
    static constexpr std::string_view kClassName = "Thing";
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string text;
    Vec3 offset{0};
    Ref<SceneObject> other;
    RefList<SceneObject> many;
    Ref<Thing> peer;
    AssetRef<Template> copy;
    HandlerRef onPoke;
    int poked = 0;
    void Poke() { ++poked; }
};

class ContentFiles : public ::testing::Test {
  protected:
    // The JSON can name only what is registered here. Two of the broken cases rest on that: "Nope"
    // is no registered class, and "cnt" is no registered field of Thing, although "count" is.
    void SetUp() override {
        std::filesystem::create_directories(root_ / "prefabs");
        engine_.classes()
            .add<Thing>()
            .field("flag", &Thing::flag)
            .field("count", &Thing::count)
            .field("speed", &Thing::speed)
            .field("text", &Thing::text)
            .field("offset", &Thing::offset)
            .field("other", &Thing::other)
            .field("many", &Thing::many)
            .field("peer", &Thing::peer)
            .field("copy", &Thing::copy)
            .field("onPoke", &Thing::onPoke)
            .handler("Poke", &Thing::Poke);
    }

    // Makes the folders on the way first, since an ofstream does not create them, then replaces
    // whatever the file held. The stream is a temporary, so the file is flushed and closed before
    // write returns and a load may follow at once.
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    // Each scene goes to a file of its own: content files are read once per run.
    std::unique_ptr<Scene> load(const std::string& objects) {
        // The counter goes up before it is used, so the first load of a test writes scene1.json
        // and the next scene2.json. The caller passes the objects array alone.
        const std::string file = "scene" + std::to_string(++files_) + ".json";
        write(file, R"({"name": "Test", "objects": )" + objects + "}");
        return content().loadSceneFile(file, 1);
    }
    // Turns the outcome of a load into text that a table of cases can search. A load that ends
    // well gives "(loaded)", which holds none of the expected pieces, so the case fails with a
    // readable reason. An exception of any other type passes through to the test framework.
    std::string errorOf(const std::string& objects) {
        try {
            load(objects);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(loaded)";
    }

    Content& content() {
        // Made on the first call and kept for the rest of the test, so several loads go through
        // the same object.
        if (!content_) content_ = std::make_unique<Content>(engine_, root_);
        return *content_;
    }

    test::TempFolder folder_;
    // Members are initialised in the order they are declared, so folder_ has to stand above root_,
    // which takes its path.
    const std::filesystem::path root_ = folder_.path();
    Engine engine_;
    // Declared after engine_, over which it is built, so it is destroyed first.
    std::unique_ptr<Content> content_;
    int files_ = 0;
};

}  // namespace

// A stands before B in the file, so each object it names has not been reached yet when A is read.
// "#B/C" is a path from the top of the scene: the child C of the root object B.
TEST_F(ContentFiles, BuildsObjectsFieldsAndForwardReferences) {
    write("prefabs/limp.json", R"({"name": "Limp", "tag": "Body"})");
    auto scene = load(R"([
      {"name": "A", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"class": "Thing", "flag": true, "count": 7, "speed": 2.5, "text": "hi",
                       "offset": [0, 1, 0], "other": "#B/C", "many": ["#B", "#B/C", null],
                       "peer": "#B/C", "copy": "prefab:limp", "onPoke": "#B/C:Thing.Poke"}]},
      {"name": "B", "active": false, "children": [
        {"name": "C", "position": [0, 0, 1], "components": [{"class": "Thing", "enabled": false}]}]}
    ])");
    SceneObject* a = scene->findPath("A");
    SceneObject* c = scene->findPath("B/C");
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->tag(), "Player");
    // The file gives angles in degrees, and the turn of 90 about y is the heading. Turning angles
    // into a rotation and back may round, so this is compared within a tolerance, while the
    // position must match exactly.
    EXPECT_NEAR(a->heading(), 90.0f, 1e-3f);
    EXPECT_EQ(a->position(), Vec3(1, 2, 3));
    // B is switched off, yet its child C was still found by path above and is still bound as a
    // target below.
    EXPECT_FALSE(scene->findPath("B")->activeSelf());
    auto* t = a->get<Thing>();
    EXPECT_TRUE(t->flag);
    EXPECT_EQ(t->count, 7);
    EXPECT_FLOAT_EQ(t->speed, 2.5f);
    EXPECT_EQ(t->text, "hi");
    EXPECT_EQ(t->other.get(), c);
    // The null entry keeps its place in the list as a dead reference, so there are three entries,
    // not two.
    ASSERT_EQ(t->many.size(), 3u);
    EXPECT_FALSE(t->many[2].alive());
    // "peer" and "other" are written with the same text. The type of the field decides whether it
    // gives the object C or the Thing on it.
    EXPECT_EQ(t->peer.get(), c->get<Thing>());
    EXPECT_FALSE(c->get<Thing>()->enabled());
    ASSERT_TRUE(t->copy);
    EXPECT_EQ(t->onPoke.method, "Poke");
}

// Both instances start from one prefab and lay their own keys over it, components matched by class
// and children by name. Sheep1 keeps count 1 from the prefab and adds speed 3; the AI of Sheep2
// goes from count 5 to 9.
TEST_F(ContentFiles, PrefabInstancesMergeOverridesAndNameTheirOwnObjects) {
    write("prefabs/sheep.json", R"({"name": "Sheep", "tag": "Enemy",
        "components": [{"class": "Thing", "count": 1, "other": "./AI"}],
        "children": [{"name": "AI", "components": [{"class": "Thing", "count": 5}]}]})");
    auto scene = load(R"([
      {"name": "Herd", "children": [
        {"prefab": "sheep", "name": "Sheep1", "position": [5, 0, 0], "components": [{"class": "Thing", "speed": 3}]},
        {"prefab": "sheep", "name": "Sheep2", "children": [{"name": "AI", "components": [{"class": "Thing", "count": 9}]}]}]}
    ])");
    SceneObject* s1 = scene->findPath("Herd/Sheep1");
    SceneObject* s2 = scene->findPath("Herd/Sheep2");
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(s1->tag(), "Enemy");
    EXPECT_EQ(s1->get<Thing>()->count, 1);
    EXPECT_FLOAT_EQ(s1->get<Thing>()->speed, 3.0f);
    // "./AI" is resolved from the instance's own root, so Sheep1 finds its own AI although Sheep2
    // has a child of the same name.
    EXPECT_EQ(s1->get<Thing>()->other.get(), scene->findPath("Herd/Sheep1/AI"));
    EXPECT_EQ(scene->findPath("Herd/Sheep2/AI")->get<Thing>()->count, 9);
    // A single child shows that the AI entry was merged into the prefab's child and not added
    // beside it.
    EXPECT_EQ(s2->children().size(), 1u);
}

TEST_F(ContentFiles, TemplatesCopyAtAPoseAtRunTime) {
    write("prefabs/limp.json", R"({"name": "Limp", "children": [{"name": "Leg"}]})");
    // The id is the file's path below prefabs/ without its extension, so "limp" finds
    // prefabs/limp.json.
    auto prefab = content().asset<Template>("limp");
    ASSERT_TRUE(prefab);
    Scene& scene = engine_.resetScene(1);
    // No scene file is loaded here, so the name and the child can come only from the template, and
    // the pose only from these arguments.
    SceneObject& copy = scene.instantiate(*prefab, {3, 0, 4}, fromEuler({0, 30, 0}));
    EXPECT_EQ(copy.name(), "Limp");
    EXPECT_EQ(copy.children().size(), 1u);
    EXPECT_NEAR(copy.heading(), 30.0f, 1e-3f);
    EXPECT_EQ(copy.position(), Vec3(3, 0, 4));
}

TEST_F(ContentFiles, EveryBrokenFileNamesTheFileAndThePath) {
    // "#Outside" is a scene path, which a prefab may not use. Only the case that asks for
    // "prefab:bad" runs into this file.
    write("prefabs/bad.json", R"({"name": "Bad", "components": [{"class": "Thing", "other": "#Outside"}]})");
    struct Case {
        const char* objects;
        const char* expected;
    };
    // Each expected text is a piece of a message. The path gives an index, then the object's name
    // in brackets where it has one, then the component's index and its class, then the field. An
    // unknown class stops before the class bracket, and the entry with only a "prefab" key has no
    // name to show.
    const Case cases[] = {
        {R"([{"name": "A", "components": [{"class": "Nope"}]}])",
         "objects[0](A).components[0].class: unknown class 'Nope'"},
        {R"([{"name": "A", "components": [{"class": "Thing", "cnt": 1}]}])",
         "objects[0](A).components[0](Thing): unknown field 'cnt' of Thing"},
        {R"([{"name": "A", "components": [{"class": "Thing", "count": 1.5}]}])",
         "objects[0](A).components[0](Thing).count: expected a whole number"},
        {R"([{"name": "A", "components": [{"class": "Thing", "flag": "yes"}]}])",
         "(Thing).flag: expected true or false"},
        {R"([{"name": "A", "components": [{"class": "Thing", "other": "#Ghost"}]}])",
         "(Thing).other: \"#Ghost\" names no object"},
        {R"([{"name": "A", "components": [{"class": "Thing", "many": ["#A", "#Gone"]}]}])",
         "(Thing).many[1]: \"#Gone\" names no object"},
        {R"([{"name": "A", "components": [{"class": "Thing", "peer": "#B"}]}, {"name": "B"}])",
         "(Thing).peer: object 'B' has no Thing"},
        {R"([{"name": "A", "components": [{"class": "Thing", "onPoke": "#A:Thing.Prod"}]}])",
         "(Thing).onPoke: Thing has no handler 'Prod'"},
        {R"([{"name": "A", "components": [{"class": "Thing", "copy": "prefab:missing"}]}])",
         "(Thing).copy: "},
        {R"([{"name": "A", "components": [{"class": "Thing", "copy": "prefab:bad"}]}])",
         "a prefab names only its own objects"},
        {R"([{"name": "A", "components": [{"class": "Thing", "copy": "clip:x"}]}])",
         "expected \"prefab:<id>\""},
        {R"([{"name": "A", "position": [1, 2]}])", "objects[0](A).position: expected [x, y, z]"},
        {R"([{"name": "A", "colour": 1}])", "objects[0](A): unknown key 'colour'"},
        {R"([{"prefab": "../escape"}])", "objects[0].prefab"},
        {R"([7])", "objects[0]: expected an object"},
    };
    for (const auto& c : cases) {
        const std::string message = errorOf(c.objects);
        // The path follows straight after the scene file's name, even in the case whose fault lies
        // in prefabs/bad.json.
        EXPECT_NE(message.find(".json: objects"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos)
            << "expected \"" << c.expected << "\" in: " << message;
    }
}

TEST_F(ContentFiles, BadJsonAndBadBuildListsGiveMessagesNotCrashes) {
    write("scene.json", "{\"name\": \"X\", \"objects\": [ {\"name\": }");
    try {
        content().loadSceneFile("scene.json", 1);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("scene.json: "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
    }
    write("build.json", R"({"scenes": ["scene.json"]})");
    std::string error;
    // The list holds one scene, so index 4 is past its end. The source gives null and fills in
    // error instead of throwing.
    EXPECT_EQ(content().sceneSource()(engine_, 4, error), nullptr);
    EXPECT_NE(error.find("scene 4 is not in the build list"), std::string::npos) << error;
    engine_.setSceneSource(content().sceneSource());
    // Index 0 is in the list, but its file is the broken one: the engine gives false and keeps the
    // message for loadError.
    EXPECT_FALSE(engine_.loadSceneNow(0));
    EXPECT_NE(engine_.loadError().find("scene.json"), std::string::npos);
}

// Worlds built one after another may share the trees of the files they parsed: a file with the
// bytes of an earlier load is not parsed again, and any other bytes, broken ones included, are read
// as they are now.
TEST_F(ContentFiles, LoadsSharingParsedFilesSeeEveryChangeOfAFile) {
    struct Step {
        const char* what;
        std::string text;
        int count;  // 0: the file does not parse
        bool sameTree;
    };
    const auto scene = [](int count) {
        // The texts for counts 1 and 2 have the same length, so a check of the size alone could
        // not tell them apart.
        return R"({"name": "S", "objects": [{"name": "A", "components": [{"class": "Thing", "count": )" +
               std::to_string(count) + "}]}]}";
    };
    // sameTree compares a step with the one just before it. "mended" has the text of "a changed
    // value" but expects false, because the broken step in between leaves previousTree null.
    const Step steps[] = {
        {"first read", scene(1), 1, false},
        {"the same bytes", scene(1), 1, true},
        {"a changed value", scene(2), 2, false},
        {"broken", R"({"name": "S", "objects": [)", 0, false},
        {"still broken", R"({"name": "S", "objects": [)", 0, false},
        {"mended", scene(2), 2, false},
        {"unchanged since", scene(2), 2, true},
    };
    const auto parsed = std::make_shared<ParsedFiles>();
    std::unique_ptr<Content> previous;
    const nlohmann::json* previousTree = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        write("scene.json", step.text);
        // A new Content for each step, since one that had already read scene.json would not look
        // at it again. The shared ParsedFiles is what links the steps.
        auto content = std::make_unique<Content>(engine_, root_, parsed);
        if (step.count == 0) {
            try {
                content->loadSceneFile("scene.json", 1);
                ADD_FAILURE() << "loaded";
            } catch (const ContentError& e) {
                EXPECT_NE(std::string(e.what()).find("scene.json: "), std::string::npos) << e.what();
            }
            previousTree = nullptr;
        } else {
            auto loaded = content->loadSceneFile("scene.json", 1);
            EXPECT_EQ(loaded->findPath("A")->get<Thing>()->count, step.count);
            // The earlier load is still alive, so a new tree cannot sit where its tree is.
            const nlohmann::json* tree = &content->readJson("scene.json");
            // Addresses are compared, not contents: parsing the same bytes twice would give equal
            // trees in two places.
            EXPECT_EQ(tree == previousTree, step.sameTree);
            previousTree = tree;
        }
        previous = std::move(content);
    }
}
