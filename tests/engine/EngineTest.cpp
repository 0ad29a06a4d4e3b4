// The engine's promises: step order, guarded calls, timed sequences, destroys, scene switches and
// the hierarchy.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/engine/Engine.h"
#include "tests/support/FaultCheck.h"

using namespace prowl;

namespace {

// Writes each step it gets to a shared journal.
struct Recorder : Behaviour {
    static constexpr std::string_view kClassName = "Recorder";
    // Null until a test sets it, and note() doesn't check. It must be set before the creation
    // step: before the next frame for an object made in the scene, before build() returns for a
    // template.
    std::vector<std::string>* journal = nullptr;
    std::string id;
    // Entries read like "a:create", the object's id and then the step, so one journal shows the
    // order across several objects.
    void note(const std::string& step) { journal->push_back(id + ":" + step); }
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onAfterFrame() override { note("after"); }
};

struct Faulty : Behaviour {
    static constexpr std::string_view kClassName = "Faulty";
    // Left unset on purpose. Using it in onFrame throws MissingReference, so before counts the
    // calls that began and after those that got past the throw.
    Ref<SceneObject> missing;
    int before = 0, after = 0;
    void onFrame() override {
        ++before;
        missing->setActive(false);
        ++after;
    }
};

// A step with a fault of the code.
struct Broken : Behaviour {
    static constexpr std::string_view kClassName = "Broken";
    // A logic_error and not a MissingReference, so the engine has to treat it as a fault of the
    // code.
    void onFrame() override { throw std::logic_error("an index past the end"); }
};

struct Fixture : ::testing::Test, FaultCheck {
    // Each test ends by comparing the engine's faults with what it announced through expectFaults,
    // so an unexpected fault fails even a test that doesn't look for one.
    void TearDown() override { checkFaults(engine); }
    Engine engine;
    std::vector<std::string> journal;
    // Declared after the engine, which its initialiser uses. It stays bound to this first scene,
    // so a test that switches scenes has to ask engine.scene() afterwards.
    Scene& scene = engine.resetScene(1, "fixture");

    Recorder& recorder(const std::string& id, SceneObject* parent = nullptr) {
        auto& o = scene.createObject({.name = id, .parent = parent});
        auto& r = o.add<Recorder>();
        // Setting the journal after add() is early enough, because the creation step of an object
        // made this way waits for the next frame.
        r.journal = &journal;
        r.id = id;
        return r;
    }
};

}  // namespace

TEST_F(Fixture, StepOrderWithinAndAcrossFrames) {
    recorder("a");
    recorder("b");
    engine.runFrame();
    engine.runFrame();
    // Each step runs for every object before the next step begins, and creation and start are
    // missing from the second frame.
    const std::vector<std::string> expected = {"a:create", "b:create", "a:start", "b:start",
                                               "a:frame",  "b:frame",  "a:after", "b:after",
                                               "a:frame",  "b:frame",  "a:after", "b:after"};
    EXPECT_EQ(journal, expected);
}

// Writes its phase to the journal each time the engine steps it.
struct PhaseRecorder : System {
    PhaseRecorder(std::vector<std::string>& into, std::string phase)
        : journal(into), name(std::move(phase)) {}
    void step(Scene&) override { journal.push_back(name); }
    // Held by reference, so the systems write into the same journal as the behaviours and their
    // order can be compared.
    std::vector<std::string>& journal;
    std::string name;
};

// The frame order the engine documents: a system in every phase, a behaviour's steps and a timed
// sequence, in one journal. Any two steps run in another order fail here.
TEST_F(Fixture, EveryFrameRunsItsStepsInTheDocumentedOrder) {
    std::vector<std::unique_ptr<PhaseRecorder>> systems;
    const std::pair<Phase, const char*> phases[] = {
        {Phase::EndOfFrame, "end"},    {Phase::Draw, "draw"}, {Phase::Animate, "animate"},
        {Phase::Contacts, "contacts"}, {Phase::Ai, "ai"},     {Phase::Input, "input"},
    };
    for (const auto& [phase, name] :
         phases) {  // added in reverse, so adding order cannot pass for frame order
        systems.push_back(std::make_unique<PhaseRecorder>(journal, name));
        engine.addSystem(phase, *systems.back());
    }
    auto& r = recorder("a");
    // The first frame uses up creation and start, which would otherwise stand in the order checked
    // below.
    engine.runFrame();
    // A wait of zero still doesn't run on the spot: the entry has to come from the next frame,
    // between a:frame and a:after. Had it run here, the clear below would remove it and the test
    // would fail.
    r.startOnce("timed", 0.0f, [&] { journal.push_back("a:timed"); });
    journal.clear();
    engine.runFrame();
    const std::vector<std::string> expected = {"input",   "ai",      "contacts", "a:frame", "a:timed",
                                               "a:after", "animate", "draw",     "end"};
    EXPECT_EQ(journal, expected);
    // The engine is a member of the fixture and outlives this vector, so the systems must be taken
    // out before they are destroyed with it.
    for (const auto& system : systems) engine.removeSystem(*system);
}

TEST_F(Fixture, StartWaitsForTheFirstFrameOnWhichTheBehaviourIsEnabled) {
    auto& r = recorder("late");
    r.setEnabled(false);
    engine.runFrame();
    // Switching a behaviour off holds back its start and its frame steps, but not its creation.
    EXPECT_EQ(journal, std::vector<std::string>{"late:create"});
    r.setEnabled(true);
    engine.runFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"late:create", "late:start", "late:frame", "late:after"}));
}

// The creation and start steps are looked for only after something changed, so each change that
// makes a behaviour due must be seen after frames in which nothing changed: a behaviour put on a
// standing object, and a parent switched on over a child that was never on.
TEST_F(Fixture, BehavioursThatBecomeDueAfterQuietFramesStillCreateAndStart) {
    auto& holder = recorder("holder");
    auto& parent = scene.createObject({.name = "parent", .active = false});
    recorder("child", &parent);
    engine.runFrames(3);
    journal.clear();
    auto& added = holder.object().add<Recorder>();
    added.journal = &journal;
    added.id = "added";
    engine.runFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"added:create", "added:start", "holder:frame", "added:frame",
                                                 "holder:after", "added:after"}));
    engine.runFrames(3);
    journal.clear();
    parent.setActive(true);
    engine.runFrame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child:create", "child:start", "holder:frame", "child:frame",
                                        "added:frame", "holder:after", "child:after", "added:after"}));
}

// Has an after-frame step and no per-frame step of its own.
struct AfterOnly : Behaviour {
    static constexpr std::string_view kClassName = "AfterOnly";
    std::vector<std::string>* journal = nullptr;
    void onAfterFrame() override { journal->push_back("afterOnly:after"); }
};

// The per-frame and after-frame walks keep their own lists of behaviours: one that goes must leave
// them (a freed one called there would be a use after free), and one of a class without a
// per-frame step keeps its after-frame step, however the lists were made before.
TEST_F(Fixture, TheStepWalksFollowBehavioursThatGoAndStepsAClassLacks) {
    recorder("a");
    auto& victim = recorder("v");
    engine.runFrames(2);
    auto& afterOnly = scene.createObject({.name = "afterOnly"}).add<AfterOnly>();
    afterOnly.journal = &journal;
    engine.runFrames(2);
    scene.destroy(victim.object());
    engine.runFrame();  // the victim still has this frame's steps, and goes at its end
    journal.clear();
    engine.runFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "a:after", "afterOnly:after", "a:frame",
                                                 "a:after", "afterOnly:after"}));
}

TEST_F(Fixture, InactiveObjectsGetNoStepsUntilSwitchedOn) {
    auto& r = recorder("off");
    r.object().setActive(false);
    engine.runFrame();
    // Unlike a disabled behaviour, one on an inactive object doesn't even get its creation step.
    EXPECT_TRUE(journal.empty());
    r.object().setActive(true);  // the creation step runs at once
    EXPECT_EQ(journal, std::vector<std::string>{"off:create"});
    engine.runFrame();
    // The last entry is the after step, so the object went through a whole frame once it was
    // switched on.
    EXPECT_EQ(journal.back(), "off:after");
}

TEST_F(Fixture, MissingReferenceStopsExactlyOneCallAndIsLoggedOnce) {
    expectFaults(3);  // one a frame
    // Set up before the first frame, so that it catches the one line the fault writes.
    LogCapture log(engine.log());
    auto& faulty = scene.createObject({.name = "F"}).add<Faulty>();
    // Registering the field gives it the name that the message below shows as Faulty.missing.
    engine.classes().add<Faulty>().field("missing", &Faulty::missing);
    // Added after the faulty object, so its three frame steps prove that the throw ends one call
    // and not the rest of the frame.
    recorder("next");
    engine.runFrames(3);
    EXPECT_EQ(faulty.before, 3);
    EXPECT_EQ(faulty.after, 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "next:frame"), 3);
    EXPECT_EQ(engine.faultCount(), 3u);
    // Three faults are counted but one line is logged: repeats of the same fault stay out of the
    // log.
    ASSERT_EQ(log.countContaining("MissingReference"), 1u);
    EXPECT_NE(log.lines()[0].find("Faulty.missing is not set"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("Faulty on 'F'"), std::string::npos);
}

// A logic error in a step is a fault of the code, not of the content: the dev build logs it and
// throws it on, so the test that meets it fails; a release build goes on as for content.
TEST_F(Fixture, AnyOtherExceptionIsThrownOnInTheDevBuild) {
    LogCapture log(engine.log());
    scene.createObject({.name = "B"}).add<Broken>();
    // The build decides which branch runs, while the fault count and the log line below are the
    // same for both.
    if (Engine::kRethrowCodeFaults)
        EXPECT_THROW(engine.runFrame(), std::logic_error);
    else
        EXPECT_NO_THROW(engine.runFrame());
    // Announcing the fault after it happened is fine, since the count is checked in TearDown.
    expectFaults(1);
    EXPECT_EQ(log.countContaining("error in Broken on 'B' (per-frame step): an index past the end"), 1u)
        << log.lines()[0];
}

TEST_F(Fixture, SequencesWaitInGameTime) {
    auto& r = recorder("s");
    // Creation and start are done with in this frame, so the wait below begins between two frames
    // and the next one counts in full.
    engine.runFrame();
    int ran = 0;
    r.start(1.0f, [&] { ++ran; });
    engine.runFrames(59);
    EXPECT_EQ(ran, 0);
    engine.runFrame();  // 60 frames = 1 s
    EXPECT_EQ(ran, 1);
    // A sequence runs once; a hundred more frames don't bring it back.
    engine.runFrames(100);
    EXPECT_EQ(ran, 1);
}

TEST_F(Fixture, SequencesStandStillAtTimeScaleZeroAndResume) {
    auto& r = recorder("s");
    engine.runFrame();
    int ran = 0;
    r.start(1.0f, [&] { ++ran; });
    // Half of the second passes here. The 600 frames at scale zero add nothing, so the rest takes
    // 30 more: 29 aren't enough and the next one runs it.
    engine.runFrames(30);
    engine.setTimeScale(0);
    engine.runFrames(600);
    EXPECT_EQ(engine.deltaTime(), 0.0f);
    EXPECT_EQ(ran, 0);
    engine.setTimeScale(1);
    engine.runFrames(29);
    EXPECT_EQ(ran, 0);
    engine.runFrame();
    EXPECT_EQ(ran, 1);
}

TEST_F(Fixture, OnePendingInstanceRule) {
    auto& r = recorder("s");
    engine.runFrame();
    int ran = 0;
    EXPECT_TRUE(r.startOnce("wait", 0.5f, [&] { ++ran; }));
    // Refused while the first one waits, and its action is dropped, not queued: had it run, the
    // count would be off by 100.
    EXPECT_FALSE(r.startOnce("wait", 0.5f, [&] { ran += 100; }));
    EXPECT_TRUE(r.pending("wait"));
    engine.runFrames(30);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(r.pending("wait"));
    // The name is free again as soon as the first sequence has run.
    EXPECT_TRUE(r.startOnce("wait", 0.5f, [&] { ++ran; }));
    // Another behaviour's sequence of the same name does not block.
    auto& other = recorder("t");
    EXPECT_TRUE(other.startOnce("wait", 0.5f, [] {}));
}

TEST_F(Fixture, SequencesAreDroppedWithTheirObjectAndScene) {
    auto& r = recorder("s");
    engine.runFrame();
    int ran = 0;
    r.start(0.5f, [&] { ++ran; });
    scene.destroy(r.object());
    engine.runFrames(60);
    EXPECT_EQ(ran, 0);
    // The sequence has to be gone from the scene, not merely skipped when its time comes.
    EXPECT_EQ(scene.pendingSequences(), 0u);

    auto& s = engine.scene();
    auto& again = s.createObject().add<Recorder>();
    again.journal = &journal;
    engine.runFrame();
    // The same again with a whole scene: 60 frames in the new one are twice the wait, and the old
    // scene's sequence must not run there.
    again.start(0.5f, [&] { ++ran; });
    engine.resetScene(2);
    engine.runFrames(60);
    EXPECT_EQ(ran, 0);
}

TEST_F(Fixture, DelayedDestroyCountsGameTimeAndRemovesChildren) {
    auto& parent = scene.createObject({.name = "P"});
    auto& child = scene.createObject({.name = "C", .parent = &parent});
    // A Ref can be asked whether its object still lives. The plain references above must not be
    // used once the destroy has taken effect.
    Ref<SceneObject> p(parent), c(child);
    scene.destroy(parent, 1.0f);
    engine.runFrames(30);
    engine.setTimeScale(0);
    engine.runFrames(100);
    engine.setTimeScale(1);
    // 30 and 29 frames make 59 of game time, as the 100 at scale zero don't count. The next frame
    // completes the second and takes the child along with its parent.
    engine.runFrames(29);
    EXPECT_TRUE(p.alive());
    engine.runFrame();
    EXPECT_FALSE(p.alive());
    EXPECT_FALSE(c.alive());
    EXPECT_THROW(p.require(), MissingReference);
}

TEST_F(Fixture, DestroyNowTakesEffectAtTheEndOfTheFrame) {
    auto& victim = recorder("v");
    Ref<SceneObject> ref(victim.object());
    engine.runFrame();
    scene.destroy(victim.object());
    // Between the call and the end of the next frame the object still exists for those who hold
    // it, while the finders already pass it by.
    EXPECT_TRUE(ref.alive());
    EXPECT_EQ(scene.find("v"), nullptr);  // no longer found
    engine.runFrame();
    EXPECT_FALSE(ref.alive());
}

TEST_F(Fixture, SceneSwitchHappensAfterTheFrame) {
    std::vector<int> built;
    // Notes each index the engine asks for, which shows whether a request that was replaced gets
    // built after all.
    engine.setSceneSource([&](Engine& e, int index, std::string&) {
        built.push_back(index);
        auto s = std::make_unique<Scene>(e, index, "built");
        auto& r = s->createObject({.name = "in" + std::to_string(index)}).add<Recorder>();
        // Set before the scene is handed over, because the engine may then run the creation step,
        // which writes to the journal.
        r.journal = &journal;
        r.id = "in" + std::to_string(index);
        return s;
    });
    recorder("old");
    engine.runFrame();
    engine.loadScene(3);
    // loadScene only files the request; the old scene stays in place until the next frame is run.
    EXPECT_EQ(engine.scene().buildIndex(), 1);
    engine.loadScene(4);  // the later request wins
    engine.runFrame();
    // Scene 3 was never built, since the second request replaced the first before either was acted
    // on.
    EXPECT_EQ(built, std::vector<int>{4});
    EXPECT_EQ(engine.scene().buildIndex(), 4);
    // A single runFrame both made the switch and took the new scene through to its after step.
    EXPECT_EQ(journal.back(), "in4:after");
}

TEST_F(Fixture, BrokenSceneLeavesAnEmptySceneAndAMessage) {
    engine.setSceneSource([](Engine&, int, std::string& error) -> std::unique_ptr<Scene> {
        error = "level.json: objects[2].name: expected a string";
        return nullptr;
    });
    // This one loads on the spot and reports failure by its result; the text that the source wrote
    // stays readable in loadError.
    EXPECT_FALSE(engine.loadSceneNow(5));
    EXPECT_EQ(engine.loadError(), "level.json: objects[2].name: expected a string");
    EXPECT_TRUE(engine.scene().objects().empty());
    // The empty scene has to be a real one that can be stepped, so that a broken level doesn't
    // stop the engine.
    engine.runFrames(2);
}

TEST_F(Fixture, DetachKeepsWorldPose) {
    auto& parent =
        scene.createObject({.name = "P", .position = {10, 0, 5}, .rotation = fromEuler({0, 90, 0})});
    std::vector<SceneObject*> kids;
    for (int i = 0; i < 3; ++i)
        kids.push_back(&scene.createObject({.name = "c" + std::to_string(i),
                                            .position = {float(i), 1, 2},
                                            .rotation = fromEuler({0, 10, 0}),
                                            .parent = &parent}));
    auto& grandchild = scene.createObject({.name = "g", .parent = kids[1]});
    std::vector<Vec3> before;
    for (auto* k : kids) before.push_back(k->position());
    parent.detachChildren();
    EXPECT_TRUE(parent.children().empty());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(kids[i]->parent(), nullptr);
        EXPECT_NEAR(glm::length(kids[i]->position() - before[i]), 0.0f, 1e-4f);
        // The parent's 90 degrees and the child's own 10 make 100, which must now be held by the
        // child alone.
        EXPECT_NEAR(kids[i]->heading(), 100.0f, 1e-3f);
    }
    // Only the direct children are let go; what hangs below them keeps its parent.
    EXPECT_EQ(grandchild.parent(), kids[1]);
}

TEST_F(Fixture, FindersReturnTheFirstActiveMatch) {
    // Created first and switched off, so a finder that ignored the active state would return this
    // one instead of b.
    auto& a = scene.createObject({.name = "X", .tag = "Enemy", .active = false});
    auto& b = scene.createObject({.name = "X", .tag = "Enemy"});
    EXPECT_EQ(scene.find("X"), &b);
    EXPECT_EQ(scene.findWithTag("Enemy"), &b);
    EXPECT_EQ(scene.findAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(scene.findPath("X"), &a);  // paths find switched-off objects too
    // These two have no journal, which is fine as long as this test runs no frame.
    auto& r1 = a.add<Recorder>();
    auto& r2 = b.add<Recorder>();
    (void)r1;
    EXPECT_EQ(scene.findComponent<Recorder>(), &r2);
}

TEST_F(Fixture, InstantiateRunsCreationAtOnce) {
    struct Prefab : Template {
        std::vector<std::string>* journal;
        SceneObject& build(Scene& s) const override {
            auto& o = s.createObject({.name = "copy"});
            auto& r = o.add<Recorder>();
            // instantiate runs the creation step before it returns, so the journal and the id must
            // be set here and not by the caller.
            r.journal = journal;
            r.id = "copy";
            return o;
        }
    } prefab;
    prefab.journal = &journal;
    engine.runFrame();
    auto& copy = scene.instantiate(prefab, {1, 2, 3}, fromEuler({0, 45, 0}));
    EXPECT_EQ(journal, std::vector<std::string>{"copy:create"});
    // The template sets no position, so this one comes from the call.
    EXPECT_EQ(copy.position(), Vec3(1, 2, 3));
    engine.runFrame();
    EXPECT_EQ(journal[1], "copy:start");
}

TEST_F(Fixture, SeedGivesTheSameDrawsTwice) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.range(7), b.range(7));
    Random c(1);
    for (int i = 0; i < 1000; ++i) {
        // range(n) gives 0 up to n - 1, and an empty range gives 0.
        const int v = c.range(5);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 5);
    }
    EXPECT_EQ(c.range(0), 0);
}

// World transforms are kept between reads: every change of an object or of anything above it,
// and every change of parent, must show in the next read of everything below.
TEST_F(Fixture, WorldTransformsFollowEveryChangeAbove) {
    auto& top = scene.createObject({.name = "Top", .position = {1, 0, 0}});
    auto& middle = scene.createObject({.name = "Middle", .position = {0, 0, 2}, .parent = &top});
    auto& leaf = scene.createObject({.name = "Leaf", .position = {0, 3, 0}, .parent = &middle});
    auto& elsewhere = scene.createObject({.name = "Elsewhere", .position = {0, 0, -10}});
    const auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; };
    // The expected places are worked out with this same rotation, so the table doesn't depend on
    // which way a positive angle turns.
    const Quat quarterTurn = angleAxis(90.0f, kWorldUp);

    struct Step {
        const char* change;
        std::function<void()> apply;
        Vec3 leafAt;
    };
    // Each step builds on the ones before. At first the offsets add up: 1, 3 and 2 from top, leaf
    // and middle. Doubling the top's scale doubles what lies below it, height 3 to 6 and offset 2
    // to 4, but not its own 5. The new parent keeps the middle's local place, so -10 + 2 gives -8,
    // and the top's turn and scale no longer reach the leaf.
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, {1, 3, 2}},
        {"the top moves",
         [&] {
             top.setLocalPosition({5, 0, 0});
         },
         {5, 3, 2}},
        {"the top turns", [&] { top.setLocalRotation(quarterTurn); },
         Vec3{5, 3, 0} + quarterTurn * Vec3{0, 0, 2}},
        {"the top grows", [&] { top.setLocalScale(Vec3{2.0f}); },
         Vec3{5, 6, 0} + quarterTurn * Vec3{0, 0, 4}},
        {"the middle changes parent", [&] { middle.setParent(&elsewhere, false); }, {0, 3, -8}},
        {"the leaf is put somewhere",
         [&] {
             // A world position: with the middle at 0, 0, -8 the leaf's local place becomes 7, 7,
             // 15, which the last step brings to light.
             leaf.setPosition({7, 7, 7});
         },
         {7, 7, 7}},
        {"the leaf's old parent leaves it", [&] { elsewhere.detachChildren(); }, {7, 7, 7}},
        {"the middle, now on top, moves",
         [&] {
             // With the middle at the origin and no parent, the leaf's local place is also its
             // place in the world.
             middle.setLocalPosition({0, 0, 0});
         },
         {7, 7, 15}},
    };
    for (const Step& step : steps) {
        step.apply();
        // The read also fills the kept transforms, so the next step has an old value that it must
        // replace.
        EXPECT_TRUE(near(leaf.position(), step.leafAt))
            << step.change << ": the leaf is at " << leaf.position().x << ", " << leaf.position().y << ", "
            << leaf.position().z;
    }
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_GT(std::abs(glm::dot(leaf.rotation(), Quat{1, 0, 0, 0})), 0.9999f) << "nothing turns it now";
}

// Whether an object is on in the hierarchy is kept between reads too: every switch and every change
// of parent above it must show in the next read, and in what the finders answer.
TEST_F(Fixture, ActiveInHierarchyFollowsEveryChangeAbove) {
    auto& top = scene.createObject({.name = "Top"});
    auto& middle = scene.createObject({.name = "Middle", .parent = &top});
    auto& leaf = scene.createObject({.name = "Leaf", .tag = "Player", .parent = &middle});
    auto& off = scene.createObject({.name = "Off", .active = false});

    struct Step {
        const char* change;
        std::function<void()> apply;
        bool leafOn;
    };
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, true},
        {"the top goes off", [&] { top.setActive(false); }, false},
        {"the middle goes off under it", [&] { middle.setActive(false); }, false},
        {"the top comes back, the middle still off", [&] { top.setActive(true); }, false},
        {"the middle comes back", [&] { middle.setActive(true); }, true},
        {"the leaf moves under a switched-off object", [&] { leaf.setParent(&off); }, false},
        {"that object comes on", [&] { off.setActive(true); }, true},
        {"it goes under the switched-off top",
         [&] {
             top.setActive(false);
             off.setParent(&middle);
         },
         false},
        {"it becomes a top-level object again", [&] { off.setParent(nullptr); }, true},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(leaf.activeInHierarchy(), step.leafOn) << step.change;
        EXPECT_EQ(scene.findWithTag("Player"), step.leafOn ? &leaf : nullptr) << step.change;
        EXPECT_EQ(scene.findAllWithTag("Player").size(), step.leafOn ? 1u : 0u) << step.change;
    }
}

// A system keeps what the finders answered until the scene's revision moves: every change that can
// alter an answer moves it, and no two scenes share one.
TEST_F(Fixture, TheSceneRevisionMovesWithEveryChangeTheFindersSee) {
    auto& a = scene.createObject({.name = "A"});
    auto& b = scene.createObject({.name = "B"});
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    const std::vector<Step> steps = {
        {"an object is made", [&] { scene.createObject({.name = "C"}); }},
        {"one is switched off", [&] { a.setActive(false); }},
        {"and on", [&] { a.setActive(true); }},
        {"one is retagged", [&] { b.setTag("Player"); }},
        {"one is renamed", [&] { b.setName("Lion"); }},
        {"one changes parent", [&] { b.setParent(&a); }},
        {"one is destroyed", [&] { scene.destroy(a); }},
        {"the frame ends and it goes", [&] { engine.runFrame(); }},
    };
    for (const Step& step : steps) {
        const std::uint64_t before = scene.revision();
        step.apply();
        EXPECT_NE(scene.revision(), before) << step.change;
    }
    const std::uint64_t settled = scene.revision();
    engine.runFrames(3);
    EXPECT_EQ(scene.revision(), settled) << "frames that change nothing the finders see";
    EXPECT_NE(engine.resetScene(2, "another").revision(), settled);
}

// findAllWithTag keeps its last answer until the revision moves: asked for one tag and then
// another, and again after each change, it must answer as a fresh look over the objects would.
TEST_F(Fixture, AllWithATagFollowsTheTagAskedAndEveryChange) {
    auto& a = scene.createObject({.name = "A", .tag = "Enemy"});
    auto& b = scene.createObject({.name = "B", .tag = "Player"});
    auto& c = scene.createObject({.name = "C", .tag = "Enemy"});
    const auto names = [&](std::string_view tag) {
        std::string all;
        for (const SceneObject* o : scene.findAllWithTag(tag)) all += o->name();
        return all;
    };
    struct Step {
        const char* change;
        std::function<void()> apply;
        const char* enemies;
        const char* players;
    };
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, "AC", "B"},
        {"one is retagged", [&] { c.setTag("Player"); }, "A", "BC"},
        {"one is switched off", [&] { b.setActive(false); }, "A", "C"},
        {"a new one comes", [&] { scene.createObject({.name = "D", .tag = "Enemy"}); }, "AD", "C"},
        {"one is queued to go", [&] { scene.destroy(a); }, "D", "C"},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(names("Enemy"), step.enemies) << step.change;
        EXPECT_EQ(names("Player"), step.players) << step.change;
        EXPECT_EQ(names("Enemy"), step.enemies) << step.change << ", asked again";
    }
}

// Under a group object at the origin, unturned and unscaled, the world transform is read and set
// without the sums through the parent; it must come out as those sums give it, to the bit (zeros'
// signs included), or replays and the browser build would part ways with what was recorded.
TEST_F(Fixture, AGroupAtTheOriginPassesValuesThroughBitForBit) {
    auto& group = scene.createObject({.name = "Prey"});
    auto& child = scene.createObject({.name = "Sheep", .parent = &group});
    const auto bits = [](Vec3 v) {
        return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                          std::bit_cast<std::uint32_t>(v.z)};
    };
    const Quat none{1, 0, 0, 0};
    const Vec3 points[] = {{1.5f, -2.25f, 3e-8f},
                           {0.0f, 1.0f, -0.0f},
                           {-0.0f, -0.0f, -0.0f},
                           {1e30f, -1e-30f, 7.0f},
                           {-3.0f, 0.0f, 2.0f}};
    for (const Vec3 p : points) {
        child.setLocalPosition(p);
        const Vec3 throughTheSums = Vec3(0.0f) + none * (Vec3(1.0f) * p);
        EXPECT_EQ(bits(child.position()), bits(throughTheSums))
            << "reading " << p.x << ", " << p.y << ", " << p.z;
        child.setPosition(p);
        const Vec3 local = glm::inverse(none) * (p - Vec3(0.0f));
        EXPECT_EQ(bits(child.localPosition()), bits(local))
            << "setting " << p.x << ", " << p.y << ", " << p.z;
    }
    const Quat turned = angleAxis(-30.0f, kWorldUp);  // its x and z are zeros of either sign
    child.setRotation(turned);
    const Quat local = glm::normalize(glm::inverse(none) * turned);
    using QuatBits = std::array<std::uint32_t, 4>;
    EXPECT_EQ(std::bit_cast<QuatBits>(child.localRotation()), std::bit_cast<QuatBits>(local));
}

// setPosition and setRotation keep the world transform they change up to date rather than drop
// it: what they keep, for the object and for everything under it, must be to the bit what a
// fresh object of the same local values works out, under every kind of parent.
TEST_F(Fixture, SettingAWorldPoseKeepsWhatAReadWouldWorkOut) {
    using Bits = std::array<std::uint32_t, 7>;
    const auto bitsOf = [](const SceneObject& o) {
        const Vec3 p = o.position();
        const Quat r = o.rotation();
        return std::bit_cast<Bits>(std::array{p.x, p.y, p.z, r.w, r.x, r.y, r.z});
    };
    // A fresh copy of `o`'s local values under `parent`, whose world nothing has kept yet.
    const auto twin = [&](const SceneObject& o, SceneObject* parent) -> SceneObject& {
        return scene.createObject({.position = o.localPosition(),
                                   .rotation = o.localRotation(),
                                   .scale = o.localScale(),
                                   .parent = parent});
    };
    struct Parent {
        const char* kind;
        bool exists;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const Parent parents[] = {
        {"no parent", false, {}, {1, 0, 0, 0}, Vec3{1.0f}},
        {"a group at the origin", true, {}, {1, 0, 0, 0}, Vec3{1.0f}},
        {"a moved group", true, {3, -1, 2}, {1, 0, 0, 0}, Vec3{1.0f}},
        {"a turned, scaled group",
         true,
         {0, 0, 0},
         angleAxis(-70.0f, glm::normalize(Vec3{1, 2, 0})),
         {2, 0.5f, 1}},
    };
    const Vec3 points[] = {{1.5f, 0.25f, -7.0f}, {0.0f, 2.0f, -0.0f}};
    const Quat turns[] = {angleAxis(-30.0f, kWorldUp), Quat{0.9f, 0.1f, -0.3f, 0.2f}};
    for (const Parent& kind : parents) {
        SceneObject* parent =
            kind.exists ? &scene.createObject(
                              {.position = kind.position, .rotation = kind.rotation, .scale = kind.scale})
                        : nullptr;
        auto& body = scene.createObject({.position = {4, 0, 4}, .parent = parent});
        auto& part = scene.createObject(
            {.position = {0, 1, 0.5f}, .rotation = angleAxis(20.0f, {1, 0, 0}), .parent = &body});
        for (const Vec3 p : points)
            for (const Quat r : turns) {
                (void)part.position();  // both kept up to date before each change
                body.setRotation(r);
                EXPECT_EQ(bitsOf(body), bitsOf(twin(body, parent))) << kind.kind << ": turned";
                EXPECT_EQ(bitsOf(part), bitsOf(twin(part, &twin(body, parent))))
                    << kind.kind << ": its part, turned";
                body.setPosition(p);
                EXPECT_EQ(bitsOf(body), bitsOf(twin(body, parent))) << kind.kind << ": moved to " << p.x;
                EXPECT_EQ(bitsOf(part), bitsOf(twin(part, &twin(body, parent))))
                    << kind.kind << ": its part, moved to " << p.x;
            }
    }
}
