// The broad phase's grid on its own, against testing every pair: boxes spread over any room, on
// flat ground and in a tall world alike, pair when their boxes overlap and only then.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Random.h"
#include "platform/physics/BroadPhase.h"

using namespace prowl;

namespace {

Bounds unitBoxAt(Vec3 corner) {
    return {corner, corner + Vec3{1.0f}};
}

// Every pair of boxes whose bounds overlap, by testing all of them.
std::vector<BodyPair> bruteForcePairs(const std::vector<Bounds>& bounds) {
    std::vector<BodyPair> pairs;
    auto finite = [](const Bounds& b) {
        return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
               std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
    };
    for (std::uint32_t i = 0; i < bounds.size(); ++i)
        for (std::uint32_t j = i + 1; j < bounds.size(); ++j)
            if (finite(bounds[i]) && finite(bounds[j]) && bounds[i].overlaps(bounds[j]))
                pairs.emplace_back(i, j);
    return pairs;
}

Bounds boxAt(Vec3 centre, Vec3 half) {
    return {centre - half, centre + half};
}

// Boxes spread so far apart that a grid of their cells would need more cells than a cell's number
// counts: the grid takes larger cells, and the pairs are still every overlapping pair, once. Along
// one axis, along all three, and out to where floats run out of room.
TEST(BroadPhaseGrid, BoxesFarApartPairAsNearOnes) {
    struct Case {
        const char* name;
        Vec3 away;         // where the second group of boxes lies
        bool scaledBoxes;  // its boxes as large as a millionth of their distance, or as the first's
    };
    for (const Case& c :
         {Case{"a thousand kilometres along x", {1e6f, 0, 0}, true},
          Case{"a thousand kilometres along y", {0, 1e6f, 0}, true},
          Case{"every axis, a million kilometres", {1e9f, -1e9f, 1e9f}, true},
          Case{"beyond the grid's coordinates", {3e30f, 0, -3e30f}, true},
          Case{"at the largest floats", {3e38f, 3e38f, -3e38f}, true},
          // Boxes of a metre so far out that each is a point, and all of them one
          // point: on every axis more cells than any count holds.
          Case{"points beyond the grid's coordinates on every axis", {2e30f, 2e30f, -2e30f}, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<Bounds> bounds;
        Random random{11};
        for (Vec3 group : {Vec3{0.0f}, c.away}) {
            const Vec3 far = glm::abs(group);
            const float size = c.scaledBoxes ? std::max(1.0f, std::max({far.x, far.y, far.z}) * 1e-6f) : 1.0f;
            for (int i = 0; i < 40; ++i) {
                const Vec3 at =
                    group + size * Vec3{random.between(-5, 5), random.between(0, 2), random.between(-5, 5)};
                bounds.push_back(boxAt(at, Vec3{size * random.between(0.3f, 1.2f)}));
            }
        }
        // Every box finite, so none drops out of the test.
        for (const Bounds& b : bounds)
            for (int axis = 0; axis < 3; ++axis)
                ASSERT_TRUE(std::isfinite(b.min[axis]) && std::isfinite(b.max[axis]));
        BroadPhase broadPhase;
        std::vector<BodyPair> pairs;
        broadPhase.findPairs(bounds, pairs);
        std::sort(pairs.begin(), pairs.end());
        const std::vector<BodyPair> expected = bruteForcePairs(bounds);
        EXPECT_EQ(pairs, expected);
        EXPECT_FALSE(expected.empty());
    }
}

// Small scenes where the grid's choices show: boxes that only touch on a cell's edge, ground far
// above or below zero (one layer of cells) against a tall world (many layers), boxes across zero,
// boxes of many cells, a level-wide box and one that is not finite, and a level's few boxes, which
// skip the grid. One broad phase runs them all in turn, as the contact system's runs frame after
// frame with the buffers of the last.
TEST(BroadPhaseGrid, FindsEveryOverlappingPairOnceOnFlatGroundAndInATallWorld) {
    struct Case {
        const char* name;
        std::vector<Bounds> bounds;
    };
    std::vector<Case> cases;
    {
        // Unit boxes a cell (3 m: three times their size) apart face to face, and touching only at
        // a corner, along the ground and up.
        std::vector<Bounds> touching;
        for (float x : {0.0f, 1.0f, 2.0f, 3.0f, 6.0f})
            for (float z : {0.0f, 1.0f, 3.0f}) touching.push_back(unitBoxAt({x, 0.0f, z}));
        touching.push_back(unitBoxAt({4.0f, 1.0f, 4.0f}));  // a corner of the box at (3, 0, 3)
        cases.push_back({"touching on cell edges", touching});
        // The same stacked 31 high, so the grid has layers: each box sits on the one below.
        std::vector<Bounds> stacked;
        for (float y = 0.0f; y <= 30.0f; y += 1.0f) stacked.push_back(unitBoxAt({0.0f, y, 0.0f}));
        cases.push_back({"stacked on cell edges", stacked});
    }
    for (float ground : {-1000.0f, -0.5f, 0.0f, 250.0f}) {
        // Prey-sized boxes on rolling ground: all within a few cells of height.
        std::vector<Bounds> flat;
        Random random{static_cast<std::uint64_t>(ground + 2000.0f)};
        for (int i = 0; i < 300; ++i) {
            const Vec3 centre{random.between(-40, 40), ground + random.between(0, 4),
                              random.between(-40, 40)};
            flat.push_back(boxAt(centre, Vec3{random.between(0.2f, 1.5f)}));
        }
        cases.push_back({"flat ground", flat});
    }
    {
        // A tower of boxes: the same ground with boxes stacked 60 m high.
        std::vector<Bounds> tall;
        Random random{7};
        for (int i = 0; i < 300; ++i) {
            const Vec3 centre{random.between(-5, 5), random.between(-30, 30), random.between(-5, 5)};
            tall.push_back(boxAt(centre, Vec3{random.between(0.2f, 1.5f)}));
        }
        cases.push_back({"tall world", tall});
    }
    {
        // Long boxes over many cells, a box over the whole level and one that is not finite.
        std::vector<Bounds> mixed;
        Random random{8};
        for (int i = 0; i < 100; ++i)
            mixed.push_back(
                boxAt({random.between(-20, 20), 0.0f, random.between(-20, 20)}, {0.5f, 0.5f, 0.5f}));
        mixed.push_back(boxAt({0, 0, 0}, {7.0f, 0.5f, 0.5f}));
        mixed.push_back(boxAt({0, 0, 0}, {0.5f, 0.5f, 9.0f}));
        mixed.push_back(boxAt({0, 0, 0}, {100.0f, 5.0f, 100.0f}));
        mixed.push_back({{0, 0, 0}, {std::numeric_limits<float>::infinity(), 1, 1}});
        mixed.push_back({{std::numeric_limits<float>::quiet_NaN(), 0, 0}, {1, 1, 1}});
        cases.push_back({"long, level-wide and not finite", mixed});
    }
    {
        // A level's handful: prey-sized boxes, two touching only at a corner, one in another, a
        // level-wide trigger and two that are not finite, which the broad phase tests pair by pair.
        std::vector<Bounds> few;
        for (int i = 0; i < 6; ++i) few.push_back(unitBoxAt({2.0f * static_cast<float>(i), 0.0f, 0.0f}));
        few.push_back(unitBoxAt({1.0f, 1.0f, 1.0f}));  // a corner of the first box
        few.push_back(boxAt({4.5f, 0.5f, 0.5f}, Vec3{0.2f}));
        few.push_back(boxAt({0, 0, 0}, {100.0f, 5.0f, 100.0f}));
        few.push_back({{0, 0, 0}, {std::numeric_limits<float>::infinity(), 1, 1}});
        few.push_back({{std::numeric_limits<float>::quiet_NaN(), 0, 0}, {1, 1, 1}});
        few.push_back(unitBoxAt({50.0f, 0.0f, 50.0f}));
        cases.push_back({"a level's few boxes", few});
    }
    BroadPhase broadPhase;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BodyPair> pairs;
        broadPhase.findPairs(c.bounds, pairs);
        std::sort(pairs.begin(), pairs.end());
        const std::vector<BodyPair> expected = bruteForcePairs(c.bounds);
        EXPECT_EQ(pairs, expected);
        EXPECT_FALSE(expected.empty());
    }
}

}  // namespace
