// The game's clips and controllers in content/: every file loads, the lion's clips carry the names
// the game plays them by, every track moves a joint its models have, and loops close on themselves.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/World.h"
#include "platform/anim/Clip.h"
#include "platform/render/Model.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/ContentIds.h"

using namespace prowl;

namespace {

using prowl::test_support::assetIdsIn;

// Loads the real content through a World and checks it against what the game and the models expect
// of it. Some tests ask for fixed ids, others list the content folder, so a newly added clip is
// covered without touching the test. The small helpers fetch assets by id, and loading happens on
// that request. A clip in a new folder also needs an entry in the table of players, or the joint
// test stops there.
class AnimContent : public ::testing::Test {
  protected:
    std::shared_ptr<Clip> clip(const std::string& id) { return world.content().asset<Clip>(id); }
    std::shared_ptr<Model> model(const std::string& id) { return world.content().asset<Model>(id); }

    MemoryStore store;
    World world{store};
};

TEST_F(AnimContent, EveryClipAndControllerLoads) {
    for (const char* kind : {"clip", "controller"}) {
        const auto ids = assetIdsIn(world.content().root(), std::string(kind) + "s");
        // With an empty list the loop below would pass without loading anything.
        EXPECT_FALSE(ids.empty()) << kind;
        for (const std::string& id : ids)
            EXPECT_NO_THROW(world.content().asset(kind, id)) << kind << ":" << id;
    }
}

TEST_F(AnimContent, TheLionsClipsAreNamedAsTheGamePlaysThem) {
    struct Expected {
        const char* name;
        WrapMode wrap;
    };
    for (const Expected& e :
         {Expected{"idle", WrapMode::Loop}, Expected{"walk", WrapMode::Loop}, Expected{"run", WrapMode::Loop},
          Expected{"jump", WrapMode::Once}, Expected{"JumpAttack", WrapMode::Once},
          Expected{"bite", WrapMode::Loop}, Expected{"Die", WrapMode::Clamp}}) {
        auto c = clip(std::string("lion/") + e.name);
        EXPECT_EQ(c->name, e.name);
        EXPECT_EQ(c->wrap, e.wrap) << e.name;
    }
    EXPECT_LE(clip("lion/JumpAttack")->length, 1.0f)
        << "the pounce ends before idle plays, 1 s after the press";
}

TEST_F(AnimContent, EachPreyHasItsGaitsALimpPoseAndControllers) {
    for (const char* species : {"sheep", "goat", "stag", "human"}) {
        const std::string prefix = std::string("prey/") + species;
        EXPECT_EQ(clip(prefix + "/walk")->wrap, WrapMode::Loop) << species;
        EXPECT_EQ(clip(prefix + "/run")->wrap, WrapMode::Loop) << species;
        EXPECT_EQ(clip(prefix + "/limp")->name, "limp") << species;
        EXPECT_EQ(clip(prefix + "/limp")->wrap, WrapMode::Clamp) << species << " lies still once down";
        for (const char* gait : {"walk", "run"}) {
            // Controller ids join species and gait with an underscore and clip ids with a slash:
            // "prey/goat_walk" shows "prey/goat/walk".
            auto controller = world.content().asset<AnimatorController>(prefix + "_" + gait);
            EXPECT_EQ(controller->name, gait);
            // Compares pointers: the controller must share the very clip that the id gives, not
            // hold a copy.
            EXPECT_EQ(controller->clip.get(), clip(prefix + "/" + gait).get());
        }
    }
}

TEST_F(AnimContent, EveryTrackMovesAJointOfTheModelsThatPlayIt) {
    // The lion's clips are shared by two models, so a joint must exist in both. The closing slash
    // of each prefix keeps one species from claiming the folder of another whose name merely
    // starts the same.
    std::vector<std::pair<std::string, std::vector<std::string>>> players = {
        {"lion/", {"lion/male", "lion/lioness"}}};
    for (const char* species : {"sheep", "goat", "stag", "human"})
        players.push_back({std::string("prey/") + species + "/", {std::string("prey/") + species}});
    for (const std::string& id : assetIdsIn(world.content().root(), "clips")) {
        const auto owner = std::find_if(players.begin(), players.end(),
                                        [&](const auto& p) { return id.starts_with(p.first); });
        // Must stop here, as owner is dereferenced next.
        ASSERT_NE(owner, players.end()) << "no model plays clip:" << id;
        for (const std::string& m : owner->second)
            for (const Track& track : clip(id)->tracks)
                EXPECT_GE(model(m)->jointIndex(track.joint), 0)
                    << id << " moves \"" << track.joint << "\", which " << m << " lacks";
    }
}

TEST_F(AnimContent, LoopsEndWhereTheyBegin) {
    for (const std::string& id : assetIdsIn(world.content().root(), "clips")) {
        const auto c = clip(id);
        if (c->wrap != WrapMode::Loop) continue;
        // Compares the raw key values, so a rotation that runs from 0 to 360 degrees does not
        // count as closed.
        for (const Track& track : c->tracks)
            EXPECT_LT(glm::length(track.sample(0.0f) - track.sample(c->length)), 1e-3f)
                << id << " " << track.joint;
    }
}

}  // namespace
