// The game's own looks in content/: every texture, material and model loads; the skins the game
// swaps differ at a glance; and the models, measured in their rest pose, stand on the ground and
// have the shapes a player tells them apart by (props may sink into it, nothing floats). The sizes
// are printed as a table.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/World.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/ContentIds.h"

using namespace prowl;

namespace {

using prowl::test_support::assetIdsIn;

// Loads the game's real textures, materials and models through a World kept on an in-memory store,
// and checks them by measuring rather than by eye. The ids come from listing the content folders,
// so a new asset is covered without touching the loading test. For models, restExtent walks the
// joints and parts to get a box whose sides the tests compare; for textures, meanColour boils the
// pixels down to one colour.
struct Extent {
    // Starts inside out, so the first corner sets both ends; a model without parts would keep this
    // negative size.
    Vec3 low{1e9f}, high{-1e9f};
    Vec3 size() const { return high - low; }
};

// The box around every part of `model` in its rest pose (each part counted as its whole box).
Extent restExtent(const Model& model) {
    std::vector<glm::mat4> joints;
    // A parent has to come before its children in the list, because its finished matrix is read
    // from the entries already pushed. A negative parent marks a root.
    for (const ModelJoint& j : model.joints) {
        const JointPose rest = j.rest();
        const glm::mat4 local =
            glm::translate(glm::mat4(1.0f), rest.position) * glm::mat4_cast(rest.rotation);
        joints.push_back(j.parent < 0 ? local : joints[static_cast<std::size_t>(j.parent)] * local);
    }
    Extent e;
    for (const ModelPart& p : model.parts) {
        const glm::mat4 frame = joints[static_cast<std::size_t>(p.joint)] *
                                glm::translate(glm::mat4(1.0f), p.offset) * glm::mat4_cast(p.rotation);
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the corner number picks a side on one axis: corner 5 is binary 101, so x
            // and z are +0.5 and y is -0.5. Multiplied by a part size of 2, 4, 2 that is the point
            // (1, -2, 1).
            const Vec3 unit{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
            const Vec3 at{frame * glm::vec4(unit * p.size, 1.0f)};
            e.low = glm::min(e.low, at);
            e.high = glm::max(e.high, at);
        }
    }
    return e;
}

class LooksContent : public ::testing::Test {
  protected:
    const std::filesystem::path& root() { return world.content().root(); }
    std::shared_ptr<Model> model(const std::string& id) { return world.content().asset<Model>(id); }
    Vec3 sizeOf(const std::string& id) { return restExtent(*model(id)).size(); }

    // The store has to be declared before the world, which is constructed from it and destroyed
    // first.
    MemoryStore store;
    World world{store};
};

TEST_F(LooksContent, EveryTextureMaterialAndModelLoads) {
    for (const char* kind : {"texture", "material", "model"}) {
        const auto ids = assetIdsIn(root(), std::string(kind) + "s");
        // Without this an empty or misnamed folder would pass, as the loop would have nothing to
        // load.
        EXPECT_FALSE(ids.empty()) << kind;
        for (const std::string& id : ids) {
            EXPECT_NO_THROW(world.content().asset(kind, id)) << kind << ":" << id;
        }
    }
    for (const std::string& id : assetIdsIn(root(), "textures"))
        EXPECT_FALSE(world.content().asset<Texture>(id)->pixels().empty()) << id;
}

// The mean colour of a texture, 0..1.
Vec3 meanColour(const Texture& texture) {
    const auto& px = texture.pixels();
    glm::dvec3 sum{0.0};
    // Four bytes make a pixel and the fourth is skipped. One pixel with red 255 and one with red 0
    // average to 127.5, which the division by 255 turns into 0.5.
    for (std::size_t i = 0; i < px.size(); i += 4) sum += glm::dvec3(px[i], px[i + 1], px[i + 2]);
    return Vec3(sum / (static_cast<double>(px.size() / 4) * 255.0));
}

TEST_F(LooksContent, TheSkinsTheGameSwapsDifferFromEachOther) {
    const std::vector<std::vector<std::string>> sets = {
        {"lion/skin_tawny", "lion/skin_golden", "lion/skin_black",
         "lion/skin_white"},  // GamePlay.Liontextures
        {"showroom/body_simple", "showroom/body_brown_tiger", "showroom/body_black",
         "showroom/body_white_tiger"},
        {"showroom/mane_brown", "showroom/mane_black"},
    };
    for (const auto& set : sets)
        for (std::size_t a = 0; a < set.size(); ++a)
            for (std::size_t b = a + 1; b < set.size(); ++b) {
                const Texture& ta = *world.content().asset<Texture>(set[a]);
                const Texture& tb = *world.content().asset<Texture>(set[b]);
                // Another pattern is enough on its own, since two patterns can share a mean
                // colour. With the same pattern the means have to be over 0.1 apart: 0.06 on each
                // channel gives about 0.104 and passes, 0.05 gives 0.087 and fails.
                const bool otherPattern = ta.recipe.pattern != tb.recipe.pattern;
                EXPECT_TRUE(otherPattern || glm::length(meanColour(ta) - meanColour(tb)) > 0.1f)
                    << set[a] << " and " << set[b];
            }
}

TEST_F(LooksContent, ModelsStandOnTheGroundAndReadAtAGlance) {
    std::printf("%-16s %6s %6s %6s %6s\n", "model", "wide", "tall", "long", "parts");
    for (const std::string& id : assetIdsIn(root(), "models")) {
        const Extent e = restExtent(*model(id));
        std::printf("%-16s %6.2f %6.2f %6.2f %6zu\n", id.c_str(), static_cast<double>(e.size().x),
                    static_cast<double>(e.size().y), static_cast<double>(e.size().z),
                    model(id)->parts.size());
        // Only the upper side is bounded, so a prop may sink as deep as it likes; the animals
        // below are held to 0.03 both ways.
        EXPECT_LE(e.low.y, 0.03f) << id << " floats above the ground";
        EXPECT_LE(model(id)->parts.size(), 40u) << id << " keeps to a low-poly budget";
    }
    for (const char* animal : {"lion/male", "lion/lioness", "prey/sheep", "prey/goat", "prey/stag"}) {
        EXPECT_NEAR(restExtent(*model(animal)).low.y, 0.0f, 0.03f) << animal << " stands on its feet";
        EXPECT_GT(sizeOf(animal).z, 1.4f * sizeOf(animal).x) << animal << " is longer than it is wide";
    }
    EXPECT_NEAR(restExtent(*model("prey/human")).low.y, 0.0f, 0.03f);
    const Vec3 human = sizeOf("prey/human");
    EXPECT_GT(human.y, 2.5f * human.z) << "a person stands upright";
    EXPECT_GT(sizeOf("prey/stag").y, human.y + 0.3f) << "a stag's antlers rise above a person";
    const Vec3 sheep = sizeOf("prey/sheep"), goat = sizeOf("prey/goat");
    // Compares width to height, so the result does not depend on which animal is the larger.
    EXPECT_GT(sheep.x / sheep.y, 1.3f * goat.x / goat.y) << "a sheep is round, a goat slim";
    EXPECT_GT(goat.y, sheep.y) << "a goat's horns stand above a sheep";
    EXPECT_GT(sizeOf("lion/male").y, sizeOf("lion/lioness").y) << "the mane";
    const Vec3 acacia = sizeOf("tree/acacia");
    EXPECT_GT(acacia.x, acacia.y) << "an acacia's crown is wide and flat";
}

}  // namespace
