// Trigger contacts as the game sees them: enter and leave steps on both objects, once per contact,
// and clean leaves when an object is switched off, loses its collider or goes away.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/World.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/FaultCheck.h"

using namespace prowl;

namespace {

// Notes every trigger step it gets as "Self+Other" (enter) or "Self-Other" (leave). The two sides
// of one contact hear in no promised order, so each frame's notes are compared sorted.
struct Probe : Behaviour {
    static constexpr std::string_view kClassName = "Probe";
    std::vector<std::string>* journal = nullptr;
    int destroyOtherOnEnter = 0;
    void onTriggerEnter(SceneObject& other) override {
        journal->push_back(object().name() + "+" + other.name());
        if (destroyOtherOnEnter) scene().destroy(other);
    }
    void onTriggerLeave(SceneObject& other) override {
        journal->push_back(object().name() + "-" + other.name());
    }
};

// Destroys its own object in its per-frame step when asked to.
struct SelfDestruct : Behaviour {
    static constexpr std::string_view kClassName = "SelfDestruct";
    bool now = false;
    void onFrame() override {
        if (now) scene().destroy(object());
    }
};

using Journal = std::vector<std::string>;

struct Contacts : ::testing::Test, FaultCheck {
    void TearDown() override { checkFaults(engine); }
    MemoryStore store;
    World world{store};
    Engine& engine = world.engine();
    Scene* scene = &engine.resetScene(1);
    Journal journal;

    SceneObject& body(const std::string& name, Vec3 at, ColliderDef def) {
        SceneObject& o = scene->createObject({.name = name, .position = at});
        o.add<Collider>(def);
        o.add<Probe>().journal = &journal;
        return o;
    }
    SceneObject& gate(Vec3 at = {0, 0, 0}) { return body("Gate", at, {.radius = 1.0f, .isTrigger = true}); }
    SceneObject& ball(Vec3 at) { return body("Ball", at, {.shape = ShapeKind::Box, .size = Vec3(0.5f)}); }
    Journal frame() {
        journal.clear();
        engine.runFrame();
        std::sort(journal.begin(), journal.end());
        return journal;
    }
};

TEST_F(Contacts, ABodyPassingThroughATriggerEntersOnceAndLeavesOnce) {
    gate();
    SceneObject& b = ball({-5, 0, 0});
    Journal all;
    for (int i = 0; i <= 20; ++i) {
        b.setPosition({-5.0f + 0.5f * static_cast<float>(i), 0, 0});
        for (const auto& line : frame()) all.push_back(line);
    }
    EXPECT_EQ(all, (Journal{"Ball+Gate", "Gate+Ball", "Ball-Gate", "Gate-Ball"}));
}

TEST_F(Contacts, PairsWithoutATriggerAndCollidersOfOneObjectNeverMeet) {
    ball({0, 0, 0});
    body("Rock", {0.2f, 0, 0}, {.radius = 1.0f});
    SceneObject& both = body("Both", {10, 0, 0}, {.radius = 1.0f, .isTrigger = true});
    both.add<Collider>(ColliderDef{.radius = 1.0f});
    EXPECT_TRUE(frame().empty());
}

TEST_F(Contacts, SwitchingOffEndsTheContactForTheOtherSideOnly) {
    gate();
    SceneObject& b = ball({0.5f, 0, 0});
    frame();
    b.setActive(false);
    EXPECT_EQ(frame(), (Journal{"Gate-Ball"})) << "an object switched off gets no step";
    EXPECT_TRUE(frame().empty());
    b.setActive(true);
    EXPECT_EQ(frame(), (Journal{"Ball+Gate", "Gate+Ball"}));

    SceneObject& holder = scene->createObject({.name = "Holder"});
    b.setParent(&holder);
    holder.setActive(false);
    EXPECT_EQ(frame(), (Journal{"Gate-Ball"})) << "switched off through its parent";
    holder.setActive(true);
    frame();
    b.get<Collider>()->setEnabled(false);
    EXPECT_EQ(frame(), (Journal{"Ball-Gate", "Gate-Ball"}))
        << "a disabled collider leaves; its object still hears";
}

TEST_F(Contacts, AnObjectGoingAwayLeavesWhileItStillLives) {
    gate();
    SceneObject& b = ball({0.5f, 0, 0});
    frame();
    scene->destroy(b, 0.5f);  // as a caught prey goes 1 s after the catch
    int frames = 0;
    Journal leaves;
    while (scene->findPath("Ball")) {
        leaves = frame();
        ++frames;
        ASSERT_LT(frames, 60);
    }
    EXPECT_EQ(frames, 30) << "the leave comes in the frame the object goes";
    EXPECT_EQ(leaves, (Journal{"Ball-Gate", "Gate-Ball"}));
    EXPECT_TRUE(frame().empty()) << "nothing after it is gone";
    EXPECT_EQ(world.engine().faultCount(), 0u);
}

TEST_F(Contacts, AnObjectDestroyedInItsOwnStepOrBeforeTheContactsLeavesCleanly) {
    gate();
    SceneObject& b = ball({0.5f, 0, 0});
    auto& selfDestruct = b.add<SelfDestruct>();
    frame();
    selfDestruct.now = true;
    EXPECT_EQ(frame(), (Journal{"Ball-Gate", "Gate-Ball"}));

    SceneObject& c = ball({0.5f, 0, 0});
    frame();
    scene->destroy(c);  // queued before the frame's contacts
    EXPECT_EQ(frame(), (Journal{"Ball-Gate", "Gate-Ball"}));
    EXPECT_TRUE(frame().empty());
}

TEST_F(Contacts, AStepThatDestroysTheOtherSideGetsItsLeaveAtTheEndOfTheFrame) {
    gate().get<Probe>()->destroyOtherOnEnter = 1;
    ball({0.5f, 0, 0});
    EXPECT_EQ(frame(), (Journal{"Ball+Gate", "Ball-Gate", "Gate+Ball", "Gate-Ball"}));
    EXPECT_TRUE(frame().empty());
}

TEST_F(Contacts, ASceneSwitchDropsEveryContactWithoutSteps) {
    gate();
    ball({0.5f, 0, 0});
    frame();
    scene = &engine.resetScene(2);
    gate();
    ball({0.5f, 0, 0});
    EXPECT_EQ(frame(), (Journal{"Ball+Gate", "Gate+Ball"})) << "the new scene's contacts begin afresh";
}

}  // namespace

// A body that jumps from one trigger into another within a step hears the leave first: a game
// that counts "inside" (a zone, a hiding place) never sees it in both at once.
TEST_F(Contacts, LeavesOfAStepAreDeliveredBeforeItsEnters) {
    body("GateA", {0, 0, 0}, {.radius = 1.0f, .isTrigger = true});
    body("GateB", {4, 0, 0}, {.radius = 1.0f, .isTrigger = true});
    SceneObject& b = ball({0, 0, 0});
    frame();
    b.setPosition({4, 0, 0});
    journal.clear();
    engine.runFrame();
    ASSERT_EQ(journal.size(), 4u);
    const auto firstEnter = std::find_if(journal.begin(), journal.end(), [](const std::string& line) {
        return line.find('+') != std::string::npos;
    });
    EXPECT_TRUE(std::none_of(firstEnter, journal.end(), [](const std::string& line) {
        return line.find('-') != std::string::npos;
    })) << ::testing::PrintToString(journal);
}

namespace {

// Notes each trigger step's two colliders, in the order the steps come.
struct StepOrder : Behaviour {
    static constexpr std::string_view kClassName = "StepOrder";
    struct Step {
        Handle self;
        Handle other;
        bool enter;
    };
    std::vector<Step>* steps = nullptr;
    void onTriggerEnter(SceneObject& other) override { note(other, true); }
    void onTriggerLeave(SceneObject& other) override { note(other, false); }
    void note(SceneObject& other, bool enter) {
        steps->push_back({object().get<Collider>()->handle(), other.get<Collider>()->handle(), enter});
    }
};

bool handleBefore(Handle x, Handle y) {
    return std::pair{x.index, x.generation} < std::pair{y.index, y.generation};
}

}  // namespace

// A crowd's steps in one frame come in one order whatever order the grid found them in, as the
// game's replays and state hashes need: the leaves, then the enters, each pair of colliders by
// their handles, and each contact's two sides one after the other. Hundreds of pairs, and colliders
// made again in slots that others left, so the scene lists them in another order than their
// handles'.
TEST_F(Contacts, ACrowdsStepsComeLeavesFirstThenEntersEachInHandleOrder) {
    std::vector<StepOrder::Step> steps;
    Random random{5};
    std::vector<SceneObject*> crowd;
    auto add = [&] {
        SceneObject& o = scene->createObject(
            {.name = "Body", .position = {random.between(0, 12), 0, random.between(0, 12)}});
        o.add<Collider>(ColliderDef{.radius = 0.6f, .isTrigger = random.unit() < 0.5f});
        o.add<StepOrder>().steps = &steps;
        crowd.push_back(&o);
    };
    for (int i = 0; i < 300; ++i) add();
    engine.runFrame();
    std::vector<SceneObject*> kept;
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        if (i % 3 == 0)
            scene->destroy(*crowd[i]);
        else
            kept.push_back(crowd[i]);
    }
    crowd = kept;
    engine.runFrame();
    for (int i = 0; i < 100; ++i) add();
    for (int frame = 0; frame < 3; ++frame) {
        steps.clear();
        engine.runFrame();
        ASSERT_GT(steps.size(), 2u * 64u) << "a crowd has hundreds of contacts";
        ASSERT_EQ(steps.size() % 2, 0u);
        for (std::size_t s = 0; s < steps.size(); s += 2) {
            SCOPED_TRACE(s);
            const StepOrder::Step& first = steps[s];
            const StepOrder::Step& second = steps[s + 1];
            EXPECT_TRUE(handleBefore(first.self, first.other));
            EXPECT_TRUE(second.self == first.other && second.other == first.self &&
                        second.enter == first.enter);
            if (s == 0) continue;
            const StepOrder::Step& last = steps[s - 2];
            const bool leavesThenEnters = !last.enter && first.enter;
            const bool inOrder = handleBefore(last.self, first.self) ||
                                 (last.self == first.self && handleBefore(last.other, first.other));
            EXPECT_TRUE(leavesThenEnters || (last.enter == first.enter && inOrder));
        }
        for (SceneObject* o : crowd)
            o->setPosition(o->localPosition() + Vec3{random.between(-1, 1), 0, random.between(-1, 1)});
    }
}
