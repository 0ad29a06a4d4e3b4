// The pose step: clips move the named joints of the models under the animated object, a running
// clip asked for again runs on undisturbed, the wrap modes end as they say, and a warm frame
// allocates nothing.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "app/World.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/render/ModelRenderer.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/FaultCheck.h"

// Every allocation of this test program is counted, so a test can see a stretch that makes none.
namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Out of line: inlined where a block from operator new is let go, gcc 12 sees free() called on
// it and takes that for a mismatch (-Wmismatched-new-delete), though this operator new mallocs.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace prowl;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// root > body (1 m up) > head (pitched down 10 degrees, at the front).
std::shared_ptr<Model> rig() {
    auto m = std::make_shared<Model>();
    m->materialSlots = {"coat"};
    // Each joint names its parent by index, -1 for none. The tests use these positions directly:
    // pose[0] is the root, pose[1] the body, pose[2] the head.
    m->joints = {{"root", -1, Vec3(0.0f), Vec3(0.0f)},
                 {"body", 0, {0, 1, 0}, Vec3(0.0f)},
                 {"head", 1, {0, 0.3f, 0.8f}, {-10, 0, 0}}};
    m->parts = {{.joint = 1, .shape = Primitive::Box}};
    return m;
}

// Over one second the head nods 30 degrees and the body rises half a metre.
std::shared_ptr<Clip> nod(WrapMode wrap = WrapMode::Loop, std::string name = "nod") {
    auto c = std::make_shared<Clip>();
    c->name = std::move(name);
    c->length = 1.0f;
    c->wrap = wrap;
    // The rig above has no "tail", so the third track also checks that a track without a joint is
    // passed over.
    c->tracks = {{"head", Track::Channel::Rotation, {{0.0f, Vec3(0.0f)}, {1.0f, {30, 0, 0}}}},
                 {"body", Track::Channel::Position, {{0.0f, Vec3(0.0f)}, {1.0f, {0, 0.5f, 0}}}},
                 {"tail", Track::Channel::Rotation, {{0.0f, Vec3(0.0f)}, {1.0f, {0, 90, 0}}}}};
    return c;
}

// The pitch of a rotation in degrees, -180..180.
float pitchOf(Quat q) {
    // Turns the upper half of a 0 to 360 range into negative angles, so 350 reads as -10 and can
    // be compared with the head's rest pitch.
    const float p = toEuler(q).x;
    return p > 180.0f ? p - 360.0f : p;
}

class PoseStep : public ::testing::Test, public FaultCheck {
  protected:
    void TearDown() override { checkFaults(world.engine()); }
    ModelRenderer& renderer(SceneObject& on, std::shared_ptr<Model> model) {
        auto& r = on.add<ModelRenderer>();
        r.setModel(std::move(model));
        return r;
    }
    // Runs frames for `seconds` of game time.
    void run(float seconds) { world.engine().runFrames(static_cast<int>(std::lround(seconds / kFrame))); }
    float headPitch(const ModelRenderer& r) const { return pitchOf(r.pose()[2].rotation); }

    MemoryStore store;
    World world{store};
    Scene& scene = world.engine().resetScene(5);
    SceneObject& lion = scene.createObject({.name = "Lion"});
    Animation& animation = lion.add<Animation>();
};

TEST_F(PoseStep, MovesTheNamedJointsOfEveryModelUnderTheObject) {
    SceneObject& male = scene.createObject({.name = "ChildLion", .parent = &lion});
    SceneObject& lioness = scene.createObject({.name = "ChildLioness", .parent = &lion});
    SceneObject& hidden = scene.createObject({.name = "Hidden", .active = false, .parent = &lion});
    ModelRenderer& maleModel = renderer(male, rig());
    // The lioness's rig lists its joints in another order and has no head.
    auto headless = std::make_shared<Model>();
    headless->joints = {{"body", -1, {0, 0.9f, 0}, Vec3(0.0f)}, {"root", -1, Vec3(0.0f), Vec3(0.0f)}};
    ModelRenderer& lionessModel = renderer(lioness, headless);
    ModelRenderer& hiddenModel = renderer(hidden, rig());
    animation.clips = {nod()};
    animation.play("nod");

    run(0.5f);
    EXPECT_NEAR(headPitch(maleModel), -10.0f + 15.0f, 0.01f) << "Euler degrees added to the rest rotation";
    EXPECT_NEAR(maleModel.pose()[1].position.y, 1.0f + 0.25f, 1e-4f) << "metres added to the rest position";
    EXPECT_EQ(maleModel.pose()[0].position, Vec3(0.0f)) << "a joint without a track stays at rest";
    EXPECT_NEAR(lionessModel.pose()[0].position.y, 0.9f + 0.25f, 1e-4f) << "matched by name, not by index";
    EXPECT_EQ(lionessModel.pose()[1].position, Vec3(0.0f));
    EXPECT_NEAR(headPitch(hiddenModel), -10.0f, 1e-3f) << "a switched-off model is left alone";
}

// Tracks of one clip mostly share their key times, and the pose looks up where it is among them
// once for those; tracks with keys at times of their own, between and after them, follow their own.
TEST_F(PoseStep, TracksWithKeysAtOtherTimesFollowTheirOwnKeys) {
    ModelRenderer& model = renderer(lion, rig());
    auto c = std::make_shared<Clip>();
    c->name = "mixed";
    c->length = 1.0f;
    c->tracks = {
        {"head", Track::Channel::Rotation, {{0.0f, Vec3(0.0f)}, {1.0f, {30, 0, 0}}}},
        {"body", Track::Channel::Position, {{0.0f, Vec3(0.0f)}, {0.25f, {0, 0.5f, 0}}, {1.0f, {0, 0.5f, 0}}}},
        {"root", Track::Channel::Position, {{0.0f, Vec3(0.0f)}, {1.0f, {0, 2, 0}}}}};
    animation.clips = {c};
    animation.play("mixed");
    for (const float t : {0.1f, 0.5f, 0.9f}) {
        run(t - animation.elapsed());
        const float at = animation.elapsed();
        EXPECT_NEAR(headPitch(model), -10.0f + 30.0f * at, 0.05f) << "at " << at;
        EXPECT_NEAR(model.pose()[1].position.y, 1.0f + c->tracks[1].sample(at).y, 1e-5f) << "at " << at;
        EXPECT_NEAR(model.pose()[0].position.y, 2.0f * at, 1e-5f) << "at " << at;
    }
}

TEST_F(PoseStep, AskingForTheRunningClipLeavesItRunning) {
    ModelRenderer& model = renderer(lion, rig());
    animation.clips = {nod(), nod(WrapMode::Loop, "other")};
    animation.play("nod");
    run(0.25f);
    // 15 frames before and 15 here make half a second, so the pitch is -10 + 15 = 5. If play began
    // the clip anew each time, it would stay at -9.5, one frame into the nod.
    for (int frame = 0; frame < 15; ++frame) {
        animation.play("nod");  // as a behaviour does on every frame
        world.engine().runFrame();
    }
    EXPECT_EQ(animation.starts(), 1);
    EXPECT_NEAR(animation.elapsed(), 0.5f, 1e-4f);
    EXPECT_NEAR(headPitch(model), 5.0f, 0.01f) << "the nod went on where it was";

    animation.play("other");
    world.engine().runFrame();
    EXPECT_EQ(animation.starts(), 2);
    EXPECT_NEAR(headPitch(model), -10.0f + 30.0f * kFrame, 0.01f) << "another clip starts from its beginning";
}

// A pose keeps the joints from one frame to the next, so a clip that leaves a joint alone must put
// back what the clip before it moved, each time the clips take turns.
TEST_F(PoseStep, JointsTheNextClipLeavesAloneGoBackToRest) {
    ModelRenderer& model = renderer(lion, rig());
    auto turn = std::make_shared<Clip>();
    turn->name = "turn";
    turn->length = 1.0f;
    turn->tracks = {{"root", Track::Channel::Rotation, {{0.0f, Vec3(0.0f)}, {1.0f, {0, 60, 0}}}}};
    animation.clips = {nod(), turn};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        animation.play("nod");
        run(0.5f);
        EXPECT_NEAR(model.pose()[1].position.y, 1.25f, 1e-4f);
        EXPECT_NEAR(headPitch(model), 5.0f, 0.01f);
        EXPECT_EQ(model.pose()[0].rotation, Quat(1, 0, 0, 0)) << "the nod leaves the root at rest";
        animation.play("turn");
        for (int frame = 0; frame < 3; ++frame) {
            world.engine().runFrame();
            EXPECT_EQ(model.pose()[1].position, Vec3(0, 1, 0)) << "the body back at its rest position";
            EXPECT_NEAR(headPitch(model), -10.0f, 1e-4f) << "the head back at its rest rotation";
            EXPECT_GT(toEuler(model.pose()[0].rotation).y, 0.0f) << "the root turning";
        }
    }
}

TEST_F(PoseStep, WrapModesEndAsTheySay) {
    struct Case {
        WrapMode wrap;
        float pitchAfter1_5s;
        bool playingAfter;
    };
    // After 1.5 s of a 1 s clip, Loop is at 0.5 s again (-10 + 15), Clamp holds the last key (-10
    // + 30), and Once has let go, so the head is back at rest.
    for (const Case& c : {Case{WrapMode::Loop, -10.0f + 15.0f, true},
                          Case{WrapMode::Clamp, -10.0f + 30.0f, true}, Case{WrapMode::Once, -10.0f, false}}) {
        // A new scene for each mode keeps starts() counting from zero. The fixture's lion belongs
        // to the earlier scene and is not used here.
        Scene& s = world.engine().resetScene(5);
        SceneObject& o = s.createObject({.name = "Lion"});
        auto& a = o.add<Animation>();
        ModelRenderer& model = renderer(o, rig());
        a.clips = {nod(c.wrap)};
        a.play("nod");
        run(1.5f);
        EXPECT_NEAR(headPitch(model), c.pitchAfter1_5s, 0.01f) << static_cast<int>(c.wrap);
        EXPECT_EQ(a.isPlaying("nod"), c.playingAfter) << static_cast<int>(c.wrap);
        a.play("nod");
        // A clamped clip counts as playing for as long as it holds its last pose, so asking for it
        // again does not restart it.
        EXPECT_EQ(a.starts(), c.playingAfter ? 1 : 2) << "only a finished clip starts again when asked";
    }
}

TEST_F(PoseStep, AutoPlayStartsWhenTheObjectFirstAnimates) {
    // The clip is not in the clips list; autoPlay alone is enough to start it.
    animation.autoPlay = nod(WrapMode::Clamp, "limp");
    ModelRenderer& model = renderer(lion, rig());
    world.engine().runFrame();
    EXPECT_EQ(animation.currentName(), "limp");
    EXPECT_EQ(animation.starts(), 1);
    run(2.0f);
    EXPECT_NEAR(headPitch(model), 20.0f, 0.01f);
    EXPECT_EQ(animation.starts(), 1) << "it does not start again";

    // An Animation asked for another clip before its first frame plays that one.
    SceneObject& other = scene.createObject({.name = "Other"});
    auto& busy = other.add<Animation>();
    busy.autoPlay = nod(WrapMode::Clamp, "limp");
    busy.clips = {nod(WrapMode::Loop, "walk")};
    // Asked for before any frame has run, so autoPlay finds a clip already chosen and must not
    // replace it.
    busy.play("walk");
    world.engine().runFrame();
    EXPECT_EQ(busy.currentName(), "walk");
}

TEST_F(PoseStep, AnAnimatorShowsItsControllersClip) {
    auto& animator = lion.add<Animator>();
    ModelRenderer& model = renderer(lion, rig());
    auto walk = std::make_shared<AnimatorController>();
    walk->name = "walk";
    walk->clip = nod();
    auto gallop = std::make_shared<AnimatorController>();
    gallop->name = "run";
    gallop->clip = nod(WrapMode::Loop, "run");
    animator.setController(walk);
    run(0.5f);
    // Setting the same controller must neither rewind the clip nor count as a swap: the total of 2
    // below is walk and gallop.
    animator.setController(walk);
    world.engine().runFrame();
    EXPECT_NEAR(animator.elapsed(), 0.5f + kFrame, 1e-4f) << "the same controller again leaves it running";
    // 5 degrees after half a second, plus half a degree for the one frame more.
    EXPECT_NEAR(headPitch(model), 5.0f + 30.0f * kFrame, 0.01f);
    animator.setController(gallop);
    world.engine().runFrame();
    EXPECT_EQ(animator.swaps(), 2);
    EXPECT_NEAR(animator.elapsed(), kFrame, 1e-5f);
}

TEST_F(PoseStep, StandsStillWhileGameTimeDoes) {
    ModelRenderer& model = renderer(lion, rig());
    animation.clips = {nod()};
    animation.play("nod");
    run(0.25f);
    const float pitch = headPitch(model);
    world.engine().setTimeScale(0.0f);
    // The helper counts frames, so 60 of them do run here; only the game time they add is zero.
    run(1.0f);
    EXPECT_NEAR(headPitch(model), pitch, 1e-4f);
    EXPECT_NEAR(animation.elapsed(), 0.25f, 1e-4f);
}

TEST_F(PoseStep, LeavesSwitchedOffAnimationsAndDescendantsThatAnimateThemselves) {
    SceneObject& tail = scene.createObject({.name = "Tail", .parent = &lion});
    auto& wag = tail.add<Animation>();
    ModelRenderer& tailModel = renderer(tail, rig());
    wag.clips = {nod(WrapMode::Clamp, "wag")};
    wag.play("wag");
    animation.clips = {nod()};
    animation.play("nod");
    run(0.5f);
    EXPECT_NEAR(headPitch(tailModel), 5.0f, 0.01f);
    // At 0.5 s both clips give the same pitch and prove little. At 1.5 s they part: the clamped
    // one holds 20, while the looping one would be back at 5.
    run(1.0f);
    EXPECT_NEAR(headPitch(tailModel), 20.0f, 0.01f)
        << "the tail shows its own clamped clip, not the looping nod";

    // Switches off the component, not the object, and its clock must stop with it.
    animation.setEnabled(false);
    const float before = animation.elapsed();
    run(0.5f);
    EXPECT_FLOAT_EQ(animation.elapsed(), before);
}

// The step keeps its list of the animations to move on while no object or component comes, goes
// or is switched: each such change must reach the next frame's list.
TEST_F(PoseStep, MovesOnJustTheAnimationsThatAreOnAsTheyComeAndGo) {
    animation.clips = {nod()};
    animation.play("nod");
    SceneObject& herd = scene.createObject({.name = "Herd"});
    SceneObject& sheep = scene.createObject({.name = "Sheep", .parent = &herd});
    Animation& bleat = sheep.add<Animation>();
    bleat.clips = {nod(WrapMode::Loop, "bleat")};
    bleat.play("bleat");
    world.engine().runFrame();
    Animation* late = nullptr;
    Animator* gait = nullptr;
    // What happens before a frame, and whose clocks move in it: the lion's, the sheep's, the late
    // one's, the gait's.
    struct Step {
        std::function<void()> change;
        std::array<bool, 4> moves;
    };
    const std::vector<Step> steps = {
        {[] {}, {true, true, false, false}},
        {[&] { herd.setActive(false); }, {true, false, false, false}},
        {[&] { herd.setActive(true); }, {true, true, false, false}},
        {[&] { bleat.setEnabled(false); }, {true, false, false, false}},
        {[&] {
             late = &scene.createObject({.name = "Late"}).add<Animation>();
             late->clips = {nod()};
             late->play("nod");
         },
         {true, false, true, false}},
        {[&] {
             gait = &lion.add<Animator>();
             auto walk = std::make_shared<AnimatorController>();
             walk->name = "walk";
             walk->clip = nod();
             gait->setController(walk);
         },
         {true, false, true, true}},
        {[&] {
             bleat.setEnabled(true);
             animation.setEnabled(false);
         },
         {false, true, true, true}},
        {[&] {
             sheep.setParent(nullptr, true);
             herd.setActive(false);
         },
         {false, true, true, true}},
        {[&] {
             scene.destroy(late->object());  // gone at the end of the frame
             late = nullptr;
         },
         {false, true, false, true}},
        {[] {}, {false, true, false, true}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].change();
        const auto clock = [](const Component* c) {
            if (const auto* a = dynamic_cast<const Animation*>(c)) return a->elapsed();
            if (const auto* a = dynamic_cast<const Animator*>(c)) return a->elapsed();
            return -1.0f;
        };
        const std::array<const Component*, 4> who = {&animation, &bleat, late, gait};
        std::array<float, 4> before{};
        for (std::size_t k = 0; k < who.size(); ++k) before[k] = clock(who[k]);
        world.engine().runFrame();
        for (std::size_t k = 0; k < who.size(); ++k)
            if (who[k]) {
                EXPECT_EQ(clock(who[k]) > before[k], steps[i].moves[k]) << "animation " << k;
            }
    }
}

// The models an animation poses are kept from frame to frame, so each change to what hangs under
// it must reach the next frame: a model switched off or on, a new model or child, another rig put
// on a renderer, a child that takes up an animation of its own.
TEST_F(PoseStep, FollowsTheModelsUnderTheObjectAsTheyChange) {
    constexpr float kBlend = 0.05f;  // degrees: a blend between two keys strays that little from the angles
    SceneObject& child = scene.createObject({.name = "Child", .parent = &lion});
    ModelRenderer& first = renderer(child, rig());
    animation.clips = {nod()};
    animation.play("nod");
    run(0.25f);
    EXPECT_NEAR(headPitch(first), -10.0f + 7.5f, kBlend);

    first.setEnabled(false);
    run(0.25f);
    EXPECT_NEAR(headPitch(first), -10.0f + 7.5f, kBlend) << "a switched-off model keeps its last pose";
    first.setEnabled(true);
    run(0.25f);
    EXPECT_NEAR(headPitch(first), -10.0f + 22.5f, kBlend) << "and is posed again once switched on";

    SceneObject& later = scene.createObject({.name = "Later", .parent = &lion});
    ModelRenderer& added = renderer(later, rig());
    ModelRenderer& second = renderer(child, rig());
    run(0.1f);
    EXPECT_NEAR(headPitch(added), -10.0f + 25.5f, kBlend) << "a child that came later";
    EXPECT_NEAR(headPitch(second), -10.0f + 25.5f, kBlend) << "a model that came later";

    // Another rig on the same renderer: its head is joint 0, and it has only that one.
    auto other = std::make_shared<Model>();
    other->joints = {{"head", -1, Vec3(0.0f), Vec3(0.0f)}};
    first.setModel(other);
    run(0.1f);
    ASSERT_EQ(first.pose().size(), 1u);
    EXPECT_NEAR(pitchOf(first.pose()[0].rotation), 28.5f, kBlend) << "the joints of the rig it has now";
    later.setActive(false);
    run(0.1f);
    EXPECT_NEAR(headPitch(added), -10.0f + 28.5f, kBlend) << "a switched-off child keeps its last pose";

    auto& own = child.add<Animation>();
    own.clips = {nod(WrapMode::Clamp, "own")};
    own.play("own");
    run(0.5f);
    EXPECT_NEAR(headPitch(second), -10.0f + 15.0f, kBlend) << "a child with an animation of its own shows it";

    later.setActive(true);
    run(0.1f);
    // Another clip, whose one track tilts the head twice as far.
    auto tilt = std::make_shared<Clip>();
    tilt->name = "tilt";
    tilt->tracks = {{"head", Track::Channel::Rotation, {{0.0f, Vec3(0.0f)}, {1.0f, {60, 0, 0}}}}};
    animation.clips.push_back(tilt);
    animation.play("tilt");
    run(0.5f);
    EXPECT_NEAR(headPitch(added), -10.0f + 30.0f, kBlend) << "the clip playing now";
}

// A pose is worked out only when it is looked at (mostly when its model is drawn). A model looked
// at now and then must show just what one looked at after every frame shows, bit for bit, however
// the clips changed in between: another clip, a clip that ended, a switch off and on, another rig.
TEST_F(PoseStep, AModelLookedAtNowAndThenShowsThePoseOfTheLastFrame) {
    ModelRenderer& everyFrame = renderer(lion, rig());
    ModelRenderer& seldom = renderer(lion, rig());
    auto turn = std::make_shared<Clip>();
    turn->name = "turn";
    turn->length = 1.0f;
    turn->tracks = {{"root", Track::Channel::Rotation, {{0.0f, Vec3(0.0f)}, {1.0f, {0, 60, 0}}}}};
    animation.clips = {nod(), turn, nod(WrapMode::Once, "once")};
    auto other = std::make_shared<Model>();
    other->joints = {{"head", -1, Vec3(0.0f), Vec3(0.0f)}, {"root", -1, {0, 2, 0}, Vec3(0.0f)}};
    // What happens before each frame, and whether `seldom` is looked at after it.
    struct Step {
        std::function<void()> change;
        bool look;
    };
    const auto play = [&](const char* name) { return [this, name] { animation.play(name); }; };
    const auto nothing = [] {};
    const std::vector<Step> steps = {
        {play("nod"), false},
        {nothing, true},
        {play("turn"), false},
        {nothing, false},
        {play("nod"), true},
        {play("turn"), false},
        {play("nod"), false},
        {nothing, true},
        {play("once"), false},
        {nothing, true},
        {[&] { seldom.setEnabled(false); }, false},
        {[&] { seldom.setEnabled(true); }, false},
        {play("turn"), true},
        {[&] {
             everyFrame.setModel(other);
             seldom.setModel(other);
         },
         false},
        {play("nod"), true},
        {[&] { animation.setEnabled(false); }, false},
        {[&] {
             everyFrame.setModel(rig());
             seldom.setModel(rig());
         },
         true},
        {[&] { animation.setEnabled(true); }, false},
        {play("turn"), true},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        steps[i].change();
        // A few frames, so the ends of clips fall between looks too.
        for (int frame = 0; frame < 25; ++frame) {
            world.engine().runFrame();
            (void)everyFrame.pose();
        }
        if (!steps[i].look) continue;
        ASSERT_EQ(seldom.pose().size(), everyFrame.pose().size());
        for (std::size_t j = 0; j < seldom.pose().size(); ++j) {
            EXPECT_EQ(seldom.pose()[j].position, everyFrame.pose()[j].position) << "joint " << j;
            EXPECT_EQ(seldom.pose()[j].rotation, everyFrame.pose()[j].rotation) << "joint " << j;
        }
    }
}

// A new rig put on a model that nobody looked at since the last frame, with its animation gone
// quiet: it shows the new rig's rest pose, not the old rig's pose the frame left.
TEST_F(PoseStep, ANewRigDropsThePoseTheLastFrameLeft) {
    ModelRenderer& model = renderer(lion, rig());
    animation.clips = {nod()};
    animation.play("nod");
    run(0.5f);
    animation.setEnabled(false);
    auto other = std::make_shared<Model>();
    other->joints = {{"head", -1, {0, 3, 0}, {5, 0, 0}}};
    model.setModel(other);
    ASSERT_EQ(model.pose().size(), 1u);
    EXPECT_EQ(model.pose()[0].position, Vec3(0, 3, 0));
    EXPECT_NEAR(pitchOf(model.pose()[0].rotation), 5.0f, 1e-4f);
}

TEST_F(PoseStep, AWarmFrameAllocatesNothing) {
    for (int i = 0; i < 20; ++i) {
        SceneObject& prey = scene.createObject({.name = "Prey"});
        auto& a = prey.add<Animation>();
        renderer(prey, rig());
        SceneObject& limp = scene.createObject({.name = "Limp", .parent = &prey});
        renderer(limp, rig());
        a.clips = {nod(), nod(WrapMode::Once, "run")};
        a.play(i % 2 ? "nod" : "run");
    }
    world.engine().runFrame();
    AnimationSystem step;
    step.step(scene);  // looks up each clip's joints once
    const long before = allocations.load();
    for (int frame = 0; frame < 60; ++frame) {
        step.step(scene);
        // Looked at, as drawing does: working out the poses allocates nothing either.
        scene.each<ModelRenderer>([](const ModelRenderer& r) { (void)r.pose(); });
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
