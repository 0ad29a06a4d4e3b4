// The game's own scenes, as shipped in content/: every scene of the build list loads with its
// references bound, its buttons and joystick events call handlers that exist, every button can be
// tapped where it is drawn, every level has enough prey of its kind and its waypoints stand on its
// ground, joined by ground the animals can walk, and the menu's locks sit over the level buttons
// they close.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/World.h"
#include "game/GameClasses.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuPanels.h"
#include "game/frontend/SmoothFollowLionCam.h"
#include "game/frontend/gdprdialog.h"
#include "game/levelplay/GamePlay.h"
#include "game/lion/CAMRotateArroundLion.h"
#include "game/lion/CamFollowLion.h"
#include "game/lion/LionControl.h"
#include "game/prey/RandomTargetSelection.h"
#include "game/prey/RandomTargetSelectionAnimal.h"
#include "game/prey/Refrences.h"
#include "game/prey/TargetScript.h"
#include "game/shared/ProgressKeys.h"
#include "game/shared/SceneNames.h"
#include "platform/ai/AIRig.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Joystick.h"
#include "platform/input/KeyShortcut.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Grounded.h"
#include "platform/physics/Terrain.h"
#include "platform/render/ModelRenderer.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PositionTween.h"
#include "platform/ui/UiInput.h"
#include "tests/support/ScreenStates.h"

namespace prowl {
namespace {

using test_support::forEveryScreenState;

using game::kEnemyTag;
using game::kPlayerTag;

// Loads the scenes of the build list in a World, runs the first frame and inspects the objects
// that stand there. ShippedScenes takes the scene index as its parameter, 0 for the menu and 1 to
// 12 for the levels; ShippedLevels, derived from it, leaves out the menu, so there the index is
// the level number. Checks over a whole scene gather their faults in Findings and assert once at
// the end, so one run shows them all. The scene belongs to the fixture's World, and a reference
// from open lasts only until the next open.
constexpr int kSceneCount = 13;
// A waypoint this far above or below the ground under it is off the ground, world units.
constexpr float kGroundTolerance = 0.3f;
// The prey stay this far inside the terrain's edge (Grounded), so a waypoint must too.
constexpr float kEdgeMargin = 2.0f;

// What a level's prey must be: of one kind, or (kind "mixed") of at least three kinds.
struct LevelPrey {
    int level;
    // Any word but "any" and "mixed" is compared with what species returns, so "sheep" stands for
    // the model id model:prey/sheep.
    std::string kind;  // "sheep", "goat", "stag", "human", "any" or "mixed"
};
// The rows stand in level order because the prey test picks one by position: level 9 reads
// kLevelPrey[8], which is "mixed".
const LevelPrey kLevelPrey[] = {
    {1, "any"},  {2, "sheep"}, {3, "goat"},  {4, "stag"},   {5, "human"},  {6, "sheep"},
    {7, "goat"}, {8, "stag"},  {9, "mixed"}, {10, "mixed"}, {11, "mixed"}, {12, "mixed"},
};

// Faults of one scene, one line each, with the object's path.
class Findings {
  public:
    // The path is turned into text at once, so a finding holds no pointer into the scene.
    void add(const SceneObject& o, const std::string& what) { lines_.push_back(o.path() + ": " + what); }
    // Adds a line only when ok is false. Callers also pass wider conditions than a binding, such
    // as a component missing on the target, and these are reported under the field's name in the
    // same words.
    void require(bool ok, const Component& c, std::string_view field) {
        if (!ok) add(c.object(), std::string(c.className()) + "." + std::string(field) + " is not bound");
    }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += "\n  " + l;
    return all;
}

// The overloads of bound give one word for two kinds of reference: an asset reference is bound
// when it converts to true, a scene reference when its target is alive.
template <class T>
bool bound(const AssetRef<T>& a) {
    return static_cast<bool>(a);
}
template <class T>
bool bound(const Ref<T>& r) {
    return r.alive();
}
// Needs at least `entries` entries, and each one present must be bound, those beyond the number
// included. The size has to be tested apart, because all_of is true for an empty list.
template <class E>
bool bound(const List<E>& list, std::size_t entries) {
    return list.size() >= entries &&
           std::all_of(list.begin(), list.end(), [](const E& e) { return bound(e); });
}

// Clips are matched by name, not by address. An unbound clip or an object with no Animation gives
// false, and empty entries of the list are passed over before their name is read.
bool hasClip(const SceneObject& o, const AssetRef<Clip>& clip) {
    const Animation* a = o.get<Animation>();
    return clip && a && std::any_of(a->clips.begin(), a->clips.end(), [&](const AssetRef<Clip>& c) {
               return c && c->name == clip->name;
           });
}

bool isTrigger(const SceneObject& o) {
    const Collider* c = o.get<Collider>();
    return c && c->isTrigger();
}

std::string species(const SceneObject& prey) {
    const ModelRenderer* r = prey.get<ModelRenderer>();
    // model:prey/goat gives "goat". An id without the prefix is returned whole and a prey with no
    // model gives an empty string, so either counts as a kind of its own in the level test.
    const std::string id = r && r->model ? r->model->id : std::string();
    const std::string prefix = "model:prey/";
    return id.starts_with(prefix) ? id.substr(prefix.size()) : id;
}

// The references of every game class and of the platform pieces the game drives.
void checkBindings(Scene& scene, Findings& f) {
    // A class that the scene does not hold adds nothing, so the same checks serve the menu and the
    // levels.
    scene.each<game::GamePlay>([&](game::GamePlay& g) {
        f.require(bound(g.LionforchangeTexture), g, "LionforchangeTexture");
        f.require(bound(g.Liontextures, game::kModeCount), g, "Liontextures");
        // The reference is tested before the component on its target, here and below, so a dead
        // one is reported and not followed.
        f.require(bound(g.ChildLion) && g.ChildLion->get<ModelRenderer>(), g, "ChildLion");
        f.require(bound(g.ChildLioness) && g.ChildLioness->get<ModelRenderer>(), g, "ChildLioness");
        f.require(bound(g.LionMainCamera) && g.LionMainCamera->get<game::CamFollowLion>() &&
                      g.LionMainCamera->get<game::CAMRotateArroundLion>(),
                  g, "LionMainCamera");
        f.require(bound(g.ETJoyStick) && g.ETJoyStick->get<Joystick>(), g, "ETJoyStick");
        f.require(bound(g.Lion) && hasClip(*g.Lion, g.Die), g, "Die");
        f.require(bound(g.playerBloodbar), g, "playerBloodbar");
        f.require(bound(g.EnemyesLabel), g, "EnemyesLabel");
        f.require(bound(g.HintLabel), g, "HintLabel");
        f.require(bound(g.MAPSystemOBJ) && g.MAPSystemOBJ->get<Minimap>(), g, "MAPSystemOBJ");
        f.require(bound(g.SoundOffButton) && bound(g.SoundOnButton), g, "the sound switch");
        // No field is tested here but the object the component sits on, its name and its
        // AudioSource, hence the words "its object" in place of a field.
        f.require(g.object().name() == game::UiCameraObjectName && g.object().get<AudioSource>(), g,
                  "its object");
    });
    scene.each<game::LionControl>([&](game::LionControl& l) {
        const SceneObject& lion = l.object();
        // Pairing each clip with its name lets one loop test all six against the lion's own
        // Animation and still say which one is missing.
        const std::pair<const char*, const AssetRef<Clip>*> clips[] = {{"idle", &l.idle},
                                                                       {"walk", &l.walk},
                                                                       {"run", &l.run},
                                                                       {"jump", &l.jump},
                                                                       {"JumpAttack", &l.JumpAttack},
                                                                       {"bite", &l.bite}};
        for (const auto& [name, clip] : clips) f.require(hasClip(lion, *clip), l, name);
        f.require(bound(l.JoyStick) && l.JoyStick->get<Joystick>(), l, "JoyStick");
        if (!lion.hasTag(kPlayerTag) || !isTrigger(lion) || !lion.get<Grounded>())
            f.add(lion, "the lion needs the tag \"Player\", a trigger Collider and Grounded");
    });
    scene.each<game::CamFollowLion>([&](game::CamFollowLion& c) {
        f.require(bound(c.target), c, "target");
        f.require(c.rotationDamping > 0.0f && c.heightDamping > 0.0f, c, "rotationDamping and heightDamping");
    });
    scene.each<game::CAMRotateArroundLion>([&](game::CAMRotateArroundLion& c) {
        f.require(bound(c.target), c, "target");
        // A plain add, not require, because the fault is a state of the component and no field is
        // unbound.
        if (c.enabled()) f.add(c.object(), "the orbit camera must start disabled");
    });
    scene.each<game::Refrences>([&](game::Refrences& r) {
        f.require(bound(r.RunningPointsParent), r, "RunningPointsParent");
        f.require(bound(r.AnimalRunningPointsParent), r, "AnimalRunningPointsParent");
        f.require(bound(r.JetSkiMovePointsParent), r, "JetSkiMovePointsParent");
    });
    scene.each<game::RandomTargetSelectionAnimal>([&](game::RandomTargetSelectionAnimal& p) {
        f.require(hasClip(p.object(), p.Run), p, "Run");
        f.require(hasClip(p.object(), p.walk), p, "walk");
    });
    scene.each<game::RandomTargetSelection>([&](game::RandomTargetSelection& p) {
        f.require(bound(p.animator), p, "animator");
        f.require(bound(p.animatorcontrollerRun), p, "animatorcontrollerRun");
        f.require(bound(p.animatorcontrollerwalk), p, "animatorcontrollerwalk");
    });
    scene.each<game::TargetScript>([&](game::TargetScript& t) {
        const SceneObject& prey = t.object();
        f.require(bound(t.TargetRagdoll), t, "TargetRagdoll");
        f.require(bound(t.AIOwn) && t.AIOwn->getInChildren<AIRig>(), t, "AIOwn");
        if (!prey.hasTag(kEnemyTag) || !isTrigger(prey) || !prey.get<Grounded>() ||
            !prey.get<ModelRenderer>())
            f.add(prey, "a prey needs the tag \"Enemy\", a trigger Collider, Grounded and a model");
    });
    scene.each<game::MainMenu>([&](game::MainMenu& m) {
        f.require(bound(m.levels, game::kSlotCount), m, "levels");
        f.require(bound(m.levels13, game::kModeCount), m, "levels13");
        f.require(bound(m.PlayButton) && m.PlayButton->get<PositionTween>(), m, "PlayButton");
        f.require(bound(m.QuitButton) && m.QuitButton->get<Button>(), m, "QuitButton");
    });
    scene.each<game::SmoothFollowLionCam>([&](game::SmoothFollowLionCam& s) {
        f.require(bound(s.selectAnimal, 4), s, "selectAnimal");
        f.require(bound(s.SelectLion, 4), s, "SelectLion");
        f.require(bound(s.LIonName), s, "LIonName");
        f.require(bound(s.LionSpeed), s, "LionSpeed");
        f.require(bound(s.LionforBodychangeTexture1), s, "LionforBodychangeTexture1");
        f.require(bound(s.LionforHAirChangeTexrure), s, "LionforHAirChangeTexrure");
        f.require(bound(s.Bodytextures1, 4), s, "Bodytextures1");
        f.require(bound(s.Hairtextures1, 2), s, "Hairtextures1");
        f.require(bound(s.LionRoarSound) && s.LionRoarSound->get<AudioSource>(), s, "LionRoarSound");
        f.require(s.positionDamping > 0.0f && s.rotationDamping > 0.0f && s.distance > 0.0f, s,
                  "the camera's damping and distance");
    });
    scene.each<game::gdprdialog>(
        [&](game::gdprdialog& d) { f.require(bound(d.gdprscence), d, "gdprscence"); });
    scene.each<Joystick>([&](Joystick& j) { f.require(bound(j.target), j, "target"); });
    scene.each<Minimap>([&](Minimap& m) { f.require(bound(m.player), m, "player"); });
}

// Every binding of a button, a key shortcut or a joystick event names a live object that carries
// the class, and the class has the handler. The joystick binds all five of its events.
void checkHandlers(Scene& scene, Findings& f) {
    const ClassRegistry& classes = scene.engine().classes();
    // An empty binding is reported and ends the check there. After that both lookups are needed:
    // getByClassName shows that the target carries the class, and the registry shows that the
    // class has the method. info is tested for null before it is asked for the handler.
    const auto check = [&](const SceneObject& owner, const HandlerRef& h, const std::string& what) {
        if (h.empty()) return f.add(owner, what + " is bound to nothing");
        const ClassInfo* info = classes.find(h.className);
        const SceneObject* target = h.target.get();
        if (!target || !target->getByClassName(h.className) || !info || !info->handler(h.method))
            f.add(owner, what + " calls " + h.className + "." + h.method + ", which is not there");
    };
    scene.each<Button>([&](Button& b) {
        // A button needs a binding in one of its two lists, so one empty list is no fault. A key
        // shortcut with no binding at all is not reported.
        if (b.onClick.empty() && b.onPress.empty()) f.add(b.object(), "a button that calls nothing");
        for (const HandlerRef& h : b.onClick) check(b.object(), h, "Button.onClick");
        for (const HandlerRef& h : b.onPress) check(b.object(), h, "Button.onPress");
    });
    scene.each<KeyShortcut>([&](KeyShortcut& k) {
        for (const HandlerRef& h : k.onPress) check(k.object(), h, "KeyShortcut.onPress");
    });
    scene.each<Joystick>([&](Joystick& j) {
        // These are single references, not lists, so an event left unset reaches check as an empty
        // one and is reported.
        const std::pair<const char*, const HandlerRef*> events[] = {{"onUp", &j.onUp},
                                                                    {"onDown", &j.onDown},
                                                                    {"onLeft", &j.onLeft},
                                                                    {"onRight", &j.onRight},
                                                                    {"onRelease", &j.onRelease}};
        for (const auto& [name, h] : events) check(j.object(), *h, std::string("Joystick.") + name);
    });
}

// The buttons a tap at their centre clicks, as the scene stands now on `screen`.
std::set<const Button*> tappable(Scene& scene, const UiScreen& screen) {
    std::set<const Button*> found;
    scene.each<Button>([&](Button& b) {
        const Widget* w = b.object().get<Widget>();
        // A button with no Widget, one switched off and one faded out fully take no tap in this
        // state and are left out without a finding.
        if (!w || !b.activeAndEnabled() || w->visibleAlpha() <= 0.0f) return;
        // Only the centre is tried. If another widget lies on top there, topmostAt gives that one,
        // and the button is not counted.
        if (UiInput::topmostAt(scene, w->rect(screen).centre(), screen) == w) found.insert(&b);
    });
    return found;
}

class ShippedScenes : public ::testing::TestWithParam<int> {
  protected:
    // Statics outlive a World, so without this a test could start with values left by the one
    // before it.
    void SetUp() override { game::resetGameStatics(); }

    // The scene as the game starts it: loaded, then its first frame (the start steps).
    Scene& open(int index) {
        // Replaces the World of an earlier call, and the old scene goes with it. The store is kept
        // and passed on to the new World.
        world = std::make_unique<World>(store);
        Engine& engine = world->engine();
        // EXPECT and not ASSERT: a failed ASSERT returns nothing, which does not compile in a
        // function that returns a Scene. After a failed load the test is marked as failed but runs
        // on.
        EXPECT_TRUE(engine.loadSceneNow(index)) << engine.loadError();
        engine.runFrame();
        return engine.scene();
    }

    // Declared before world, which is built over it, so the store is destroyed last.
    MemoryStore store;
    std::unique_ptr<World> world;
};

// Names the runs Scene0, Scene1 and so on. GoogleTest takes only letters, digits and underscores
// in such names, so the scene's own title is not used.
std::string sceneName(const ::testing::TestParamInfo<int>& info) {
    return "Scene" + std::to_string(info.param);
}

TEST(ShippedBuildList, HoldsTheMenuAndTwelveLevels) {
    MemoryStore store;
    World world(store);
    // The suites below take their ranges from kSceneCount and not from the build list, so this
    // test ties the two together: a scene added to the list fails here until the constant follows.
    ASSERT_EQ(world.content().sceneCount(), kSceneCount);
}

TEST_P(ShippedScenes, LoadWithEveryReferenceBoundAndEveryHandlerThere) {
    Scene& scene = open(GetParam());
    Findings f;
    checkBindings(scene, f);
    checkHandlers(scene, f);
    EXPECT_TRUE(f.lines().empty()) << scene.name() << ":" << joined(f.lines());
    // Asked for apart from the findings, since every reference can be bound and a start step still
    // fail.
    EXPECT_EQ(world->engine().faultCount(), 0u) << "the first frame stopped at a content fault";
}

TEST_P(ShippedScenes, EveryButtonCanBeTappedWhereItIsDrawn) {
    Scene& scene = open(GetParam());
    world->engine().runFrames(60);  // buttons that slide in have come to rest
    for (const auto [width, height] : test_support::kShippedScreens) {
        const UiScreen screen = UiScreen::ofPixels(width, height);
        // Starts empty for each screen size and gathers over every state of the scene, so a button
        // passes if at least one state leaves its centre free.
        std::set<const Button*> reached;
        Findings f;
        forEveryScreenState(scene, [&] {
            const auto now = tappable(scene, screen);
            reached.insert(now.begin(), now.end());
        });
        scene.each<Button>([&](Button& b) {
            const Widget* w = b.object().get<Widget>();
            if (!w) return f.add(b.object(), "a button with no Widget to place it");
            const UiRect r = w->rect(screen);
            // The whole rectangle must lie between 0, 0 and the screen's size. A button that
            // sticks out by an edge is reported even if its centre can be tapped.
            if (r.min.x < 0 || r.min.y < 0 || r.max.x > screen.size.x || r.max.y > screen.size.y)
                f.add(b.object(), "off the screen");
            // A button switched off in the content (the last level's next button) is meant to stay out of
            // reach.
            if (b.object().activeSelf() && !reached.contains(&b))
                f.add(b.object(), "covered on every screen it is on");
        });
        EXPECT_TRUE(f.lines().empty())
            << scene.name() << " at " << screen.size.x << " x " << screen.size.y << ":" << joined(f.lines());
    }
}

// Range leaves out its end, so the indices run from 0 to 12.
INSTANTIATE_TEST_SUITE_P(AllScenes, ShippedScenes, ::testing::Range(0, kSceneCount), sceneName);

// A type of its own with nothing added, because a parameterised suite is known by its fixture, and
// the tests for levels need a range without the menu.
class ShippedLevels : public ShippedScenes {};

TEST_P(ShippedLevels, HoldTwoPreyMoreThanTheirCountOfTheLevelsKind) {
    const int level = GetParam();
    Scene& scene = open(level);
    const auto* gamePlay = scene.findComponent<game::GamePlay>();
    ASSERT_NE(gamePlay, nullptr);
    std::map<std::string, int> kinds;
    scene.each<game::TargetScript>([&](game::TargetScript& t) { ++kinds[species(t.object())]; });
    int prey = 0;
    for (const auto& [kind, n] : kinds) prey += n;
    // With TotalEnmyes at 5 the scene must hold 7 prey or more. The sum runs over all kinds, so
    // prey of an unexpected kind count here and are caught below.
    EXPECT_GE(prey, gamePlay->TotalEnmyes + 2) << scene.name();

    // "mixed" asks for three kinds or more, "any" asks for nothing further, and any other word
    // must be the one kind there is. A single prey with another model makes two kinds and fails a
    // level of one kind.
    const std::string wanted = kLevelPrey[level - 1].kind;
    if (wanted == "mixed") {
        EXPECT_GE(kinds.size(), 3u) << scene.name();
    } else if (wanted != "any") {
        EXPECT_EQ(kinds.size(), 1u) << scene.name();
        EXPECT_EQ(kinds.begin()->first, wanted) << scene.name();
    }
}

TEST_P(ShippedLevels, HaveEightWaypointsOrMoreOnTheirGround) {
    Scene& scene = open(GetParam());
    const auto* terrain = scene.findComponent<Terrain>();
    const auto* registry = scene.findComponent<game::Refrences>();
    ASSERT_TRUE(terrain && registry) << scene.name();
    EXPECT_GE(registry->RunningPoints.size(), 8u) << scene.name();
    Findings f;
    for (const auto& w : registry->RunningPoints) {
        const Vec3 p = w->position();
        // clampInside gives back a point inside the margin unchanged, so any difference in x or z
        // means the waypoint lies outside, and an exact comparison is right. Only a point inside
        // has its height tested: over ground at y 2.0 it may stand from 1.7 to 2.3.
        const Vec3 inside = terrain->clampInside(p, kEdgeMargin);
        if (inside.x != p.x || inside.z != p.z)
            f.add(*w, "outside the ground the prey can reach");
        else if (std::abs(p.y - terrain->heightAt(p.x, p.z)) > kGroundTolerance)
            f.add(*w,
                  "above or below the ground, which is at y " + std::to_string(terrain->heightAt(p.x, p.z)));
    }
    EXPECT_TRUE(f.lines().empty()) << scene.name() << ":" << joined(f.lines());
}

// The ground an animal can walk on (Terrain::walkable), sampled every world unit inside the edge
// margin, and the part of it joined to one spot by steps between neighbouring samples.
class WalkableGround {
  public:
    // Fills outwards from the sample nearest `from`, keeping a stack of samples whose neighbours
    // are still to be tried. A sample is marked when it is pushed, so it is pushed once at most
    // and the loop ends. If the first one is not walkable nothing is marked, and reaches is false
    // everywhere.
    WalkableGround(const Terrain& terrain, Vec3 from) : terrain_(terrain) {
        // A point far beyond the terrain is pulled back to the lowest x and z inside the margin,
        // which becomes sample 0.
        const Vec3 corner = terrain.clampInside({-1e9f, 0, -1e9f}, kEdgeMargin);
        // A Vec2 has no z, so origin_.y holds the world z here and wherever it is read.
        origin_ = {corner.x, corner.z};
        // Counts the samples at both ends: a terrain of size 100 leaves 100 - 4 = 96 units between
        // the margins, and so 97 samples a side.
        side_ = static_cast<int>(terrain.size() - 2 * kEdgeMargin) + 1;
        reached_.assign(static_cast<std::size_t>(side_ * side_), false);
        std::vector<int> open;
        if (const int start = nodeAt(from); walkableNode(start))
            open.push_back(start), reached_[static_cast<std::size_t>(start)] = true;
        while (!open.empty()) {
            const int n = open.back();
            open.pop_back();
            // Samples are numbered row by row along x. With 97 a side, number 200 is column 6 of
            // row 2, as 2 * 97 + 6 = 200.
            const int i = n % side_, j = n / side_;
            // No diagonal steps, so two areas that touch only at a corner are not joined.
            for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                // Column and row are tested before the number is formed. From the last column, n +
                // 1 would be a valid number, but that of the first sample in the next row.
                if (i + di < 0 || i + di >= side_ || j + dj < 0 || j + dj >= side_) continue;
                const int next = n + di + dj * side_;
                if (reached_[static_cast<std::size_t>(next)] || !walkableNode(next)) continue;
                reached_[static_cast<std::size_t>(next)] = true;
                open.push_back(next);
            }
        }
    }
    // Answers for the sample nearest to p, not for p itself, so a point beside the water takes the
    // answer of the sample it rounds to.
    bool reaches(Vec3 p) const { return reached_[static_cast<std::size_t>(nodeAt(p))]; }

  private:
    int nodeAt(Vec3 p) const {
        const auto index = [&](float v, float o) {
            // Rounds to the nearest sample, so 3.6 units from the origin is column 4. The clamp
            // gives a point beyond the margin the sample at the edge, which keeps the number
            // within reached_.
            return std::clamp(static_cast<int>(std::lround(v - o)), 0, side_ - 1);
        };
        return index(p.x, origin_.x) + index(p.z, origin_.y) * side_;
    }
    bool walkableNode(int n) const {
        return terrain_.walkable(origin_.x + static_cast<float>(n % side_),
                                 origin_.y + static_cast<float>(n / side_));
    }

    // Held by reference, so an instance must not outlive the scene it was made from.
    const Terrain& terrain_;
    Vec2 origin_{0.0f};
    int side_ = 0;
    std::vector<bool> reached_;
};

// Water and cliffs shape a level but never cut a waypoint or a prey off from the lion.
TEST_P(ShippedLevels, TheLionCanWalkToEveryWaypointAndPrey) {
    Scene& scene = open(GetParam());
    const auto* terrain = scene.findComponent<Terrain>();
    const auto* registry = scene.findComponent<game::Refrences>();
    const SceneObject* lion = scene.findWithTag(kPlayerTag);
    ASSERT_TRUE(terrain && registry && lion) << scene.name();
    // One fill from the lion answers for every waypoint and prey in the scene.
    const WalkableGround ground(*terrain, lion->position());
    Findings f;
    // If this is reported, the fill is empty and every waypoint and prey is listed after it as cut
    // off. This line, the first of them, names the cause.
    if (!ground.reaches(lion->position())) f.add(*lion, "starts on ground nothing walks on");
    for (const auto& w : registry->RunningPoints)
        if (!ground.reaches(w->position())) f.add(*w, "cut off from the lion by water or cliffs");
    scene.each<game::TargetScript>([&](game::TargetScript& t) {
        if (!ground.reaches(t.object().position()))
            f.add(t.object(), "cut off from the lion by water or cliffs");
    });
    EXPECT_TRUE(f.lines().empty()) << scene.name() << ":" << joined(f.lines());
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedLevels, ::testing::Range(1, kSceneCount), sceneName);

// TEST_F on a parameterised fixture runs once and has no parameter, so GetParam must not be
// called. The test opens the levels itself, one after another.
TEST_F(ShippedScenes, UseBothPreyControllersAndOfferNoNextLevelAfterTheLast) {
    std::size_t byAnimator = 0, byClips = 0;
    for (int level = 1; level < kSceneCount; ++level) {
        Scene& scene = open(level);
        // Summed over the levels as they are opened, because each scene is gone once the next is
        // open. A single level may use one controller alone.
        byAnimator += scene.countOf<game::RandomTargetSelection>();
        byClips += scene.countOf<game::RandomTargetSelectionAnimal>();
        bool offersNext = false;
        scene.each<Button>([&](Button& b) {
            // A button counts only while it and all its parents are active, so the last level may
            // keep its next button in the content as long as it is switched off.
            for (const HandlerRef& h : b.onClick)
                offersNext = offersNext || (h.method == "NextButton" && b.object().activeInHierarchy());
        });
        EXPECT_EQ(offersNext, level < game::kLevelCount) << scene.name();
    }
    EXPECT_GT(byAnimator, 0u);
    EXPECT_GT(byClips, 0u);
}

// Lock k of MainMenu.levels closes the button its slot opens: entry 12m + L - 1 the button of level
// L + 1 on mode m's panel, entry 12m + 11 (with levels13[m]) the thirteenth. A tap there reaches
// the lock, and once the lock is off it reaches the button.
TEST_F(ShippedScenes, MenuLocksCoverTheButtonsTheirSlotsOpen) {
    Scene& scene = open(0);
    auto* menu = scene.findComponent<game::MainMenu>();
    ASSERT_NE(menu, nullptr);
    const UiScreen screen = UiScreen::ofPixels(1280.0f, 720.0f);
    for (int mode = 0; mode < game::kModeCount; ++mode) {
        scene.each<Panel>([&](Panel& p) {
            // Leaves only this mode's level panel visible, so that no other panel can answer the
            // tap in its place.
            p.alpha = p.object().name() == game::menuPanelName(game::levelSelectionOf(mode)) ? 1.0f : 0.0f;
        });
        for (int level = 1; level <= game::kLevelCount; ++level) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", won level " + std::to_string(level));
            // progressSlot counts from 1 and the list from 0, hence the - 1. Mode 1 with level 3
            // won gives entry 12 + 3 - 1 = 14, whose lock must hang on the button of level 4.
            SceneObject& lock = *menu->levels[static_cast<std::size_t>(game::progressSlot(mode, level) - 1)];
            SceneObject* button = lock.parent();
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button->parent(), nullptr);
            EXPECT_EQ(button->parent()->name(), game::menuPanelName(game::levelSelectionOf(mode)));
            const std::string opened =
                level < game::kLevelCount ? "Level" + std::to_string(level + 1) : "Level13";
            EXPECT_EQ(button->name(), opened);
            if (level == game::kLevelCount) {
                // For the last level the mode's levels13 entry must hang on the same button as the
                // lock of the slot.
                EXPECT_EQ(menu->levels13[static_cast<std::size_t>(mode)]->parent(), button);
            }
            const Vec2 centre = button->get<Widget>()->rect(screen).centre();
            EXPECT_EQ(UiInput::topmostAt(scene, centre, screen), lock.get<Widget>());
            // The lock is a child of the button, so switching it off leaves the button itself
            // active. No frame is run in between, and the lock is put back afterwards so that the
            // next pass finds the scene unchanged.
            lock.setActive(false);
            EXPECT_EQ(UiInput::topmostAt(scene, centre, screen), button->get<Widget>());
            lock.setActive(true);
        }
    }
}

}  // namespace
}  // namespace prowl
