// Frames built from scene files as the window shows them: the renderer's fixture level (its own
// models, textures and clips) and the benchmark level of bench/window_fps.sh on the game's content.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/World.h"
#include "platform/render/FrameBuilder.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Label.h"

using namespace prowl;

namespace {

// The folder of this file, from the build (__FILE__ is relative when ccache rewrites paths).
const std::filesystem::path kHere = std::filesystem::path(PROWL_SOURCE_DIR) / "tests/render";

std::size_t partsOf(const RenderFrame& frame) {
    std::size_t n = 0;
    for (const auto& batch : frame.parts) n += batch.size();
    return n;
}

// Each shape is drawn as two triangles, so six vertices of a kind make one shape: 18 glyph
// vertices count as 3 letters.
std::size_t countKind(const RenderFrame& frame, UiShape kind) {
    std::size_t n = 0;
    for (const UiVertex& v : frame.ui) n += static_cast<int>(v.kind) == static_cast<int>(kind);
    return n / 6;
}

}  // namespace

TEST(SceneFrames, TheFixtureLevelShowsEverythingItHolds) {
    MemoryStore store;
    World world(store, {.contentRoot = kHere / "fixtures/content"});
    // Must be in place before the scene loads, so that the check for an empty log covers the
    // loading, the 30 frames and the build.
    LogCapture log(world.engine().log());
    world.engine().adoptScene(world.content().loadSceneFile("scenes/level.json", 3));
    world.engine().runFrames(30);
    FrameBuilder builder(world.engine().log());
    const RenderFrame& frame = builder.build(world.engine().scene(), 1280, 720);

    EXPECT_TRUE(frame.view.hasCamera);
    EXPECT_GE(builder.counts().modelsDrawn, 16u) << "the lion and the sheep at least";
    // The allowance is two models: with 16 drawn, at least 14 shadows are needed.
    EXPECT_GE(frame.shadows.size(), builder.counts().modelsDrawn - 2)
        << "what is drawn casts a shadow, save off the ground";
    ASSERT_NE(frame.terrain, nullptr);
    EXPECT_FALSE(frame.terrainInSight.empty());
    EXPECT_EQ(frame.uploads.size(), 6u) << "the fixture's six textures";
    std::size_t letters = 0;
    world.engine().scene().each<Label>([&](const Label& l) {
        // Spaces draw no glyph and are taken off. The size counts chars, so the sum matches the
        // glyphs only while each letter in the fixture's labels is a single char.
        letters += l.text.size() - static_cast<std::size_t>(std::count(l.text.begin(), l.text.end(), ' '));
    });
    EXPECT_EQ(countKind(frame, UiShape::Glyph), letters) << "every letter of the labels";
    EXPECT_GE(countKind(frame, UiShape::Icon), 4u) << "paws, pause, jump and the minimap's arrow";
    EXPECT_EQ(log.lines().size(), 0u) << (log.lines().empty() ? "" : log.lines().front());

    // The sheep walk: their legs (capsules near and far) swing from one frame to the next.
    auto legs = [&] {
        // Keeps only the second row of each capsule's frame, the one that gives world height.
        // Sliding over level ground or turning about the vertical leaves that row as it was, so a
        // change means a leg tilted or rose. Both details are gathered because a sheep may pass
        // from one to the other as it walks.
        std::vector<Vec4> rows;
        for (MeshDetail d : {MeshDetail::Full, MeshDetail::Coarse})
            for (const PartInstance& p :
                 builder.build(world.engine().scene(), 1280, 720).parts[batchOf(Primitive::Capsule, d)])
                rows.push_back(p.row1);
        return rows;
    };
    const std::vector<Vec4> before = legs();
    world.engine().runFrames(10);
    const std::vector<Vec4> after = legs();
    ASSERT_EQ(after.size(), before.size());
    std::size_t moved = 0;
    // A row counts as moved when no earlier row lies within 0.001 of it. Rows are not paired by
    // index, since a part that changes batch changes its place in the list.
    for (const Vec4& row : after)
        moved += std::none_of(before.begin(), before.end(),
                              [&](const Vec4& b) { return glm::distance(b, row) < 1e-3f; });
    // Also fails when there are no capsules at all, as 0 is not greater than 0.
    EXPECT_GT(moved, before.size() / 2);
}

TEST(SceneFrames, TheBenchmarkLevelLoadsWithFifteenPreyInSight) {
    MemoryStore store;
    World world(store);
    // Two steps up from tests/render is the source folder, where the benchmark's scene lies
    // outside the game's content.
    const std::filesystem::path level = kHere.parent_path().parent_path() / "bench/scenes/savanna15.json";
    world.engine().adoptScene(world.content().loadSceneFile(level.string(), 12));
    world.engine().runFrames(5);
    EXPECT_EQ(world.engine().scene().findAllWithTag("Enemy").size(), 15u);
    FrameBuilder builder(world.engine().log());
    const RenderFrame& frame = builder.build(world.engine().scene(), 1280, 720);
    EXPECT_GT(builder.counts().modelsDrawn, 50u);
    EXPECT_GT(partsOf(frame), 300u);
    EXPECT_GT(countKind(frame, UiShape::Glyph), 0u) << "the level's UI";
}
