// The contact system against a brute-force reference: seeded random scenes of 1 to 2,000 bodies
// of every shape, moving over several frames, some switched off, switched on again or destroyed
// midway (between frames and inside their own per-frame step), must give exactly the enter and
// leave steps that testing every pair gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "app/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactSystem.h"
#include "platform/store/MemoryStore.h"

using namespace prowl;

namespace {

// A body's index in the scene's list of bodies.
using BodyId = std::size_t;
// frame, receiving body, other body, enter
using Step = std::tuple<int, BodyId, BodyId, bool>;

// Writes each trigger step it hears into a journal shared by the whole scene, as ids instead of
// objects, so the record stays usable after a body is gone.
struct Tracker : Behaviour {
    static constexpr std::string_view kClassName = "Tracker";
    BodyId id = 0;
    bool destroyInFrame = false;
    // A multiset, so a step delivered twice shows up as a difference; a set would swallow the
    // duplicate.
    std::multiset<Step>* steps = nullptr;
    // Points at the fixture's counter, so a step is stamped with the frame in which it arrives,
    // not the one in which the body was built.
    const int* frame = nullptr;
    void onFrame() override {
        if (destroyInFrame) scene().destroy(object());
    }
    void onTriggerEnter(SceneObject& other) override { note(other, true); }
    void onTriggerLeave(SceneObject& other) override { note(other, false); }
    void note(SceneObject& other, bool enter) {
        steps->insert({*frame, id, other.get<Tracker>()->id, enter});
    }
};

// One test case. The seed drives both the starting layout and the changes between frames, so a
// failing case can be repeated.
struct RandomScene {
    std::size_t bodies;
    int frames;
    std::uint64_t seed;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter.
void PrintTo(const RandomScene& s, std::ostream* os) {
    *os << s.bodies << " bodies, seed " << s.seed;
}

class BroadPhaseAgainstBruteForce : public ::testing::TestWithParam<RandomScene> {
  protected:
    // Declared before the world, which is constructed from it, so the store is also destroyed
    // after the world.
    MemoryStore store;
    World world{store};
    Engine& engine = world.engine();
    Scene& scene = engine.resetScene(1);
    Random random{GetParam().seed};
    // A reference yields null once its body is gone, but its slot stays, so index and id keep
    // matching.
    std::vector<Ref<SceneObject>> objects;  // by id
    std::multiset<Step> steps;
    int frame = 0;

    // The space is side by side/4 by side, and side cubed is 64 * count, which leaves 16 cubic
    // units per body: one body gets 4 x 1 x 4, and 2,000 bodies get a side of about 50. The random
    // draws sit in braced lists, which are evaluated left to right; as plain function arguments
    // their order would be unspecified and a seed could give different scenes.
    void build(std::size_t count) {
        // A space that keeps the number of neighbours about the same whatever the count.
        const float side = 4.0f * std::cbrt(static_cast<float>(count));
        for (BodyId id = 0; id < count; ++id) {
            SceneObject& o = scene.createObject(
                {.name = 'B' + std::to_string(id),
                 .position = {random.between(0, side), random.between(0, side / 4), random.between(0, side)},
                 .rotation =
                     fromEuler({random.between(0, 360), random.between(0, 360), random.between(0, 360)})});
            // Picks ids 5, 406, 807 and so on: one in the scene of 12 bodies, five in that of
            // 2,000, none in those of 1 and 2.
            const bool huge = id % 401 == 5;  // now and then a level-wide trigger
            const float size = huge ? side : random.between(0.3f, 2.5f);
            const auto kind = static_cast<ShapeKind>(random.range(3));
            o.add<Collider>(ColliderDef{.shape = kind,
                                        .center = {random.between(-0.5f, 0.5f), 0, 0},
                                        .radius = 0.5f * size,
                                        .size = {size, random.between(0.3f, 2.0f), size * 0.7f},
                                        .height = size * 1.5f,
                                        .isTrigger = huge || random.unit() < 0.3f});
            auto& t = o.add<Tracker>();
            t.id = id;
            t.steps = &steps;
            t.frame = &frame;
            objects.push_back(o);
        }
    }

    // A body queued for destruction still exists but no longer counts, so its contacts are
    // expected to end in the coming frame. One that will destroy itself in its own step still
    // counts here, since nothing has been queued yet.
    static bool takesPart(const SceneObject* o) {
        return o && o->activeInHierarchy() && !o->destroying() && o->get<Collider>()->enabled();
    }

    // Every overlapping pair that counts (at least one trigger), by testing all of them.
    std::set<std::pair<BodyId, BodyId>> bruteForce() const {
        // Shape and bounds are taken once per body, because the pair loop below would otherwise
        // work them out again for up to 1,999,000 pairs.
        struct Live {
            BodyId id;
            WorldShape shape;
            Bounds bounds;
            bool trigger;
        };
        std::vector<Live> live;
        // Going up by id puts the smaller id first in each pair, so a contact has one spelling and
        // the sets of two frames can be compared directly.
        for (BodyId id = 0; id < objects.size(); ++id) {
            if (!takesPart(objects[id].get())) continue;
            const Collider& c = *objects[id]->get<Collider>();
            live.push_back({id, c.worldShape(), c.worldShape().bounds(), c.isTrigger()});
        }
        std::set<std::pair<BodyId, BodyId>> pairs;
        for (std::size_t i = 0; i < live.size(); ++i)
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                const Live& a = live[i];
                const Live& b = live[j];
                // The cheap checks come first; the exact shape test runs just for pairs whose
                // bounds already meet.
                if ((a.trigger || b.trigger) && a.bounds.overlaps(b.bounds) && overlaps(a.shape, b.shape))
                    pairs.insert({a.id, b.id});
            }
        return pairs;
    }

    // Adds the step once from each side, leaving out a side that is gone or inactive. So a body
    // switched off hears nothing while its partner hears the leave, and a body whose collider
    // alone is disabled still hears its own.
    void expectBoth(std::multiset<Step>& expected, std::pair<BodyId, BodyId> pair, bool enter) const {
        for (auto [self, other] : {pair, std::pair{pair.second, pair.first}})
            if (objects[self] && objects[self]->activeInHierarchy())
                expected.insert({frame, self, other, enter});
    }

    // Moves each remaining body, then uses a single roll to decide its fate in frames 2 to 5. In
    // frame 3 the ranges below 0.04 and above 0.97 cannot meet, so no body is both queued for
    // destruction and told to destroy itself.
    void changeBetweenFrames() {
        for (const Ref<SceneObject>& ref : objects) {
            SceneObject* o = ref.get();
            if (!o) continue;  // destroyed in an earlier frame
            o->setPosition(o->position() +
                           Vec3{random.between(-1, 1), random.between(-0.3f, 0.3f), random.between(-1, 1)});
            const float roll = random.unit();
            if (frame == 2 && roll < 0.05f) o->setActive(false);
            // About half of the inactive bodies come back, so contacts that ended in frame 2 can
            // begin again.
            if (frame == 4 && !o->activeSelf() && roll < 0.5f) o->setActive(true);
            if (frame == 3 && roll < 0.04f) scene.destroy(*o);
            if (frame == 3 && roll > 0.97f && o->activeInHierarchy())
                o->get<Tracker>()->destroyInFrame = true;
            // Toggles instead of disabling, and leaves the object active, unlike the switch in
            // frame 2.
            if (frame == 5 && roll < 0.05f) o->get<Collider>()->setEnabled(!o->get<Collider>()->enabled());
        }
    }
};

// The expected steps are worked out before the engine runs each frame, from the positions and
// states that frame will start with. Afterwards the whole journal is compared at once; the frame
// number inside each step catches one that comes early or late, while the order within a frame is
// not checked.
TEST_P(BroadPhaseAgainstBruteForce, GivesTheSameEnterAndLeaveSteps) {
    build(GetParam().bodies);
    std::set<std::pair<BodyId, BodyId>> last;  // contacts after the previous frame
    std::multiset<Step> expected;
    for (frame = 1; frame <= GetParam().frames; ++frame) {
        changeBetweenFrames();
        const std::set<std::pair<BodyId, BodyId>> now = bruteForce();
        for (const auto& p : last)
            if (!now.contains(p)) expectBoth(expected, p, false);
        for (const auto& p : now)
            if (!last.contains(p)) expectBoth(expected, p, true);
        last = now;
        // Bodies that destroy themselves in this frame's step leave at its end.
        for (auto it = last.begin(); it != last.end();) {
            // The reference can be followed without a null check: these pairs come from the bodies
            // found alive just above, and the engine has not run since.
            auto goes = [&](BodyId id) { return objects[id]->get<Tracker>()->destroyInFrame; };
            if (goes(it->first) || goes(it->second)) {
                // A pair that first met in this frame therefore expects both an enter and a leave
                // under the same frame number.
                expectBoth(expected, *it, false);
                // Dropping the pair keeps the next frame from expecting its leave a second time.
                it = last.erase(it);
            } else {
                ++it;
            }
        }
        engine.runFrame();
    }
    EXPECT_EQ(steps, expected);
    // Guards against a comparison of two empty journals; one or two bodies may well never touch,
    // so those scenes are exempt.
    if (GetParam().bodies >= 12) {
        EXPECT_GT(expected.size(), 0u) << "the scene should have had contacts";
    }
    EXPECT_EQ(engine.faultCount(), 0u);
}

// The pair of bodies gets 40 frames, as two bodies seldom meet; the larger scenes run 6 or 8,
// enough to pass through each change up to frame 5.
INSTANTIATE_TEST_SUITE_P(Scenes, BroadPhaseAgainstBruteForce,
                         ::testing::Values(RandomScene{1, 3, 11}, RandomScene{2, 40, 12},
                                           RandomScene{12, 8, 13}, RandomScene{150, 8, 14},
                                           RandomScene{700, 6, 15}, RandomScene{2000, 6, 16}),
                         [](const auto& testCase) {
                             // The name comes from the body count alone, as in 150Bodies, so two
                             // cases may not share a count: GoogleTest requires unique names
                             // within a suite.
                             return std::to_string(testCase.param.bodies) + "Bodies";
                         });

}  // namespace
