// The broad phase's grid on its own: boxes whose cells are far apart but fold onto the same grid key
// (and so the same bucket) must not pair, while true neighbours still do.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/BroadPhase.h"

using namespace prowl;

namespace {

Bounds unitBoxAt(Vec3 corner) {
    return {corner, corner + Vec3{1.0f}};
}

TEST(BroadPhaseGrid, CellsThatShareAKeyButLieFarApartDoNotPair) {
    // The grid sizes its cells from the boxes (all unit boxes here, wherever they are); that many
    // cells along an axis wrap the key around.
    BroadPhase sizing;
    std::vector<BodyPair> none;
    sizing.findPairs({unitBoxAt({0, 0, 0})}, none);
    const float wrap = sizing.cellSize() * static_cast<float>(1 << BroadPhase::kKeyBitsPerAxis);
    struct Case {
        const char* name;
        Vec3 offset;
    };
    for (const Case& c : {Case{"x", {wrap, 0, 0}}, Case{"y", {0, wrap, 0}}, Case{"z", {0, 0, wrap}},
                          Case{"all", {wrap, -wrap, wrap}}}) {
        SCOPED_TRACE(c.name);
        const std::vector<Bounds> bounds = {unitBoxAt({0, 0, 0}), unitBoxAt(c.offset),
                                            unitBoxAt({0.5f, 0.5f, 0.5f}),
                                            unitBoxAt(c.offset + Vec3{0.5f, 0.0f, 0.0f})};
        BroadPhase broadPhase;
        std::vector<BodyPair> pairs;
        broadPhase.findPairs(bounds, pairs);
        std::sort(pairs.begin(), pairs.end());
        EXPECT_EQ(pairs, (std::vector<BodyPair>{{0, 2}, {1, 3}}));
    }
}

}  // namespace
