// The level's waypoint registry: sets in sibling order, every direct child counted, markers left as
// top-level objects at their world pose, and parents that are shared or missing.

#include "tests/prey/PreyFixture.h"

namespace prowl::game::testing {
namespace {

using Waypoints = PreyFixture;

// Turns a set into names, so that one comparison checks both its members and their order. An empty
// entry becomes "<empty>" and shows up as a mismatch instead of being dereferenced. The registry
// fills its sets when a frame runs, so the tests create parents and markers first, run a frame and
// only then read the sets.
std::vector<std::string> names(const RefList<SceneObject>& set) {
    std::vector<std::string> out;
    for (const auto& entry : set) out.push_back(entry ? entry->name() : "<empty>");
    return out;
}

TEST_F(Waypoints, EachSetHoldsTheDirectChildrenInOrderDetachedAtTheirWorldPose) {
    // The parent is both moved and turned, so local and world poses differ and a detach that kept
    // the local values would be noticed.
    SceneObject& parent =
        scene.createObject({.name = "Points", .position = {10, 2, 0}, .rotation = angleAxis(90, kWorldUp)});
    SceneObject& a = scene.createObject({.name = "A", .position = {0, 0, 4}, .parent = &parent});
    SceneObject& b = scene.createObject({.name = "B", .active = false, .parent = &parent});
    SceneObject& c = scene.createObject({.name = "C", .position = {1, 0, 0}, .parent = &parent});
    SceneObject& grandchild = scene.createObject({.name = "G", .position = {0, 0, 1}, .parent = &c});
    // Taken before the frame runs, while the markers still hang under their parent.
    const Vec3 aWorld = a.position(), gWorld = grandchild.position();
    const Quat aRotation = a.rotation();
    Refrences& r = registry(&parent, &group("Animals", {{5, 0, 5}}), &group("Skis", {}));
    engine.runFrame();

    EXPECT_EQ(names(r.RunningPoints), (std::vector<std::string>{"A", "B", "C"}))
        << "switched-off children count, grandchildren do not";
    EXPECT_TRUE(parent.children().empty());
    for (SceneObject* o : {&a, &b, &c}) EXPECT_EQ(o->parent(), nullptr);
    EXPECT_NEAR(glm::distance(a.position(), aWorld), 0.0f, 1e-5f);
    EXPECT_LT(angleBetween(a.rotation(), aRotation), 0.01f);
    EXPECT_EQ(grandchild.parent(), &c) << "a marker keeps its own children";
    EXPECT_NEAR(glm::distance(grandchild.position(), gWorld), 0.0f, 1e-5f);
    EXPECT_EQ(names(r.AnimalRunningPoints), std::vector<std::string>{"Animals0"});
    EXPECT_TRUE(r.JetSkiMovePoints.empty()) << "a parent without children gives an empty set";
    // A parent without children is valid content and logs nothing, unlike a parent that is not
    // set.
    EXPECT_EQ(log.lines().size(), 0u) << "nothing to report";
}

// RunningPoints is filled first and detaches the children, so the same parent has none left when
// AnimalRunningPoints is built. The third set is not affected.
TEST_F(Waypoints, AParentNamedTwiceGivesAnEmptySecondSet) {
    SceneObject& shared = group("Shared", {{0, 0, 0}, {9, 0, 0}});
    Refrences& r = registry(&shared, &shared, &group("Skis", {{1, 0, 1}}));
    engine.runFrame();
    EXPECT_EQ(names(r.RunningPoints), (std::vector<std::string>{"Shared0", "Shared1"}));
    EXPECT_TRUE(r.AnimalRunningPoints.empty());
    EXPECT_EQ(r.JetSkiMovePoints.size(), 1u);
}

TEST_F(Waypoints, AMissingParentLeavesOnlyItsOwnSetEmptyAndSaysSo) {
    Refrences& r = registry(nullptr, &group("Animals", {{0, 0, 0}}), nullptr);
    engine.runFrame();
    // A second frame shows that each missing parent is reported once and not on every frame.
    engine.runFrame();
    EXPECT_TRUE(r.RunningPoints.empty());
    EXPECT_EQ(r.AnimalRunningPoints.size(), 1u) << "the other sets are still built";
    EXPECT_EQ(log.countContaining("RunningPointsParent is not set"), 1u);
    EXPECT_EQ(log.countContaining("JetSkiMovePointsParent is not set"), 1u);
    EXPECT_EQ(engine.faultCount(), 0u);
}

// The inactive object is created first and the cub last, so picking the lion requires both
// skipping inactive objects and taking the earliest of the rest.
TEST_F(Waypoints, ThePlayerIsTheFirstActiveObjectTaggedPlayer) {
    scene.createObject({.name = "Sleeping", .tag = "Player", .active = false});
    SceneObject& lion = scene.createObject({.name = "Lion", .tag = "Player"});
    scene.createObject({.name = "Cub", .tag = "Player"});
    Refrences& r = registry(&group("Points", {}), &group("Animals", {}), &group("Skis", {}));
    engine.runFrame();
    EXPECT_EQ(r.Player.get(), &lion);

    Scene& empty = engine.resetScene(4);
    // Created directly, because the registry helper would build in the fixture's earlier scene.
    auto& alone = empty.createObject({.name = "Refrences"}).add<Refrences>();
    engine.runFrame();
    EXPECT_FALSE(alone.Player) << "no lion: Player stays empty";
}

}  // namespace
}  // namespace prowl::game::testing
