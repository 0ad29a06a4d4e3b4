// A reference that content left empty names its component and its field in the fault line, whether
// content mentioned the field or not: the engine finds the field among the fields each class
// registers, so handles carry no names.

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "tests/support/FaultCheck.h"

using namespace prowl;

namespace {

struct Note : Asset {
    static constexpr std::string_view kAssetKind = "note";
};

// A behaviour with one field of each kind a reference can be, and a step the test fills in.
struct Holder : Behaviour {
    static constexpr std::string_view kClassName = "Holder";
    Ref<SceneObject> target;
    AssetRef<Note> note;
    RefList<SceneObject> points;
    RefList<SceneObject> built;  // filled by the class itself, never by content
    std::function<void(Holder&)> use;
    void onFrame() override {
        if (use) use(*this);
    }
};

// Another object's behaviour that reads the Holder's fields.
struct Reader : Behaviour {
    static constexpr std::string_view kClassName = "Reader";
    Ref<Holder> holder;
    std::function<void(Holder&)> use;
    void onFrame() override { use(*holder); }
};

void registerClasses(ClassRegistry& classes) {
    classes.add<Holder>()
        .field("target", &Holder::target)
        .field("note", &Holder::note)
        .field("points", &Holder::points)
        .ownMember("built", &Holder::built);
    classes.add<Reader>().field("holder", &Reader::holder);
}

struct Case {
    const char* what;
    // Sets the fields up, given an object that goes away before the step runs.
    std::function<void(Holder&, SceneObject& soonGone)> arrange;
    std::function<void(Holder&)> use;
    bool readByAnother;    // the step runs in a Reader on another object
    const char* expected;  // what the fault line says after "(per-frame step): "
};

}  // namespace

TEST(FaultFieldNames, AnEmptyReferenceNamesItsComponentAndField) {
    const auto nothing = [](Holder&, SceneObject&) {};
    const Case cases[] = {
        {"an unset reference", nothing, [](Holder& h) { h.target->setActive(false); }, false,
         "Holder.target is not set"},
        {"a reference whose object is gone", [](Holder& h, SceneObject& gone) { h.target = gone; },
         [](Holder& h) { h.target->setActive(false); }, false, "Holder.target names an object that is gone"},
        {"an unset asset", nothing, [](Holder& h) { (void)h.note->id; }, false, "Holder.note is not set"},
        {"a list entry past the end", [](Holder& h, SceneObject&) { h.points.push_back(h.object()); },
         [](Holder& h) { (void)h.points[2]; }, false, "Holder.points[2] is missing: the list has 1 entries"},
        {"a list entry whose object is gone",
         [](Holder& h, SceneObject& gone) {
             h.points.push_back(h.object());
             h.points.push_back(gone);
         },
         [](Holder& h) { h.points[1]->setActive(false); }, false,
         "Holder.points[1] names an object that is gone"},
        {"a list the class fills itself", nothing, [](Holder& h) { (void)h.built[0]; }, false,
         "Holder.built[0] is missing: the list has 0 entries"},
        {"a field read by another object's behaviour", nothing, [](Holder& h) { h.target->setActive(false); },
         true, "Holder.target is not set"},
        {"a copy outside any component", nothing,
         [](Holder& h) {
             const Ref<SceneObject> copy = h.target;
             copy->setActive(false);
         },
         false, "a reference is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        registerClasses(engine.classes());
        LogCapture log(engine.log());
        Scene& scene = engine.resetScene(1, "fixture");
        auto& holder = scene.createObject({.name = "H"}).add<Holder>();
        SceneObject& soonGone = scene.createObject({.name = "Gone"});
        c.arrange(holder, soonGone);
        scene.destroy(soonGone);
        engine.runFrame();  // the object goes at the end of the frame
        std::string who = "Holder on 'H'";
        if (c.readByAnother) {
            auto& reader = scene.createObject({.name = "R"}).add<Reader>();
            reader.holder = holder;
            reader.use = c.use;
            who = "Reader on 'R'";
        } else {
            holder.use = c.use;
        }
        engine.runFrames(2);
        EXPECT_EQ(engine.faultCount(), 2u);
        EXPECT_EQ(log.countContaining("MissingReference in " + who + " (per-frame step): " + c.expected), 1u)
            << (log.lines().empty() ? std::string("no log line") : log.lines().back());
    }
}
