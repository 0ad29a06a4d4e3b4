// Building a frame from a scene without GL: instancing batches, what is and is not drawn, parts
// placed by their joints' pose, textures' layers, shadows on the terrain, the terrain mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Terrain.h"
#include "platform/render/FrameBuilder.h"

using namespace prowl;

namespace {

// Two calls give two separate textures even for one seed, so a test that wants to return to a
// texture has to keep the pointer.
std::shared_ptr<Texture> texture(std::uint32_t seed) {
    auto t = std::make_shared<Texture>();
    t->recipe.seed = seed;
    return t;
}

// Without a texture the material is left with its colour alone. The first texture goes in through
// setInitialTexture, while a later change in a test goes through setMainTexture.
std::shared_ptr<Material> material(Vec3 color, const std::shared_ptr<Texture>& tex = nullptr) {
    auto m = std::make_shared<Material>();
    m->color = color;
    if (tex) m->setInitialTexture(AssetRef<Texture>(tex));
    return m;
}

// A tree: a cylinder trunk and a sphere crown on one joint.
std::shared_ptr<Model> tree() {
    auto m = std::make_shared<Model>();
    m->joints = {{"root"}};
    // The leading 0 is the joint, then come size and centre: the trunk is 3 tall around y = 1.5,
    // so it stands on y = 0, and the crown spans 2.5 to 4.5. The crown spells out an identity
    // rotation to reach the last field, material slot 1.
    m->parts = {{0, Primitive::Cylinder, {0.3f, 3.0f, 0.3f}, {0.0f, 1.5f, 0.0f}},
                {0, Primitive::Sphere, {3.0f, 2.0f, 3.0f}, {0.0f, 3.5f, 0.0f}, Quat{1, 0, 0, 0}, 1}};
    return m;
}

// An animal with a head on a joint one unit up and a box nose one unit ahead of the head.
std::shared_ptr<Model> animal() {
    auto m = std::make_shared<Model>();
    // The head names joint 0 as its parent, and its offset is relative to that parent. The nose
    // below hangs on joint 1, so posing the head carries the nose along.
    m->joints = {{"root"}, {"head", 0, {0.0f, 1.0f, 0.0f}}};
    m->parts = {{0, Primitive::Capsule, {0.6f, 1.6f, 0.6f}, {0.0f, 0.6f, 0.0f}},
                {1, Primitive::Box, {0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, 1.0f}}};
    return m;
}

// Instances of a shape at both levels of detail.
std::size_t instancesOf(const RenderFrame& frame, Primitive shape) {
    // Distance decides which level an instance lands in, so a test that counts instances adds both
    // and does not depend on where the camera stands.
    return frame.parts[batchOf(shape, MeshDetail::Full)].size() +
           frame.parts[batchOf(shape, MeshDetail::Coarse)].size();
}

// The origin of an instance's frame: where the part's centre is in the world.
Vec3 centreOf(const PartInstance& p) {
    // The three rows are the top of an affine matrix, so their w components together form its
    // translation column.
    return {p.row0.w, p.row1.w, p.row2.w};
}

// Gives a test its own engine, scene, camera and builder. The builder lives as long as the test,
// so texture layers and messages already logged carry over from one build to the next, which the
// tests of uploads and of warnings rely on.
class FrameBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Unturned, the camera looks along +z from z = -20, so a thing at z = 10 is 30 ahead. With
        // the far plane at 300 the view ends at z = 280.
        SceneObject& eye = scene.createObject({.name = "Camera", .position = {0, 3, -20}});
        eye.add<Camera>().farPlane = 300.0f;
    }
    ModelRenderer& place(const std::shared_ptr<Model>& model, Vec3 at, SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject({.name = "Thing", .position = at, .parent = parent});
        ModelRenderer& r = o.add<ModelRenderer>();
        r.setModel(AssetRef<Model>(model));
        // The order matters: slot 0 is the bark and slot 1 the leaves, as the tree's parts number
        // them.
        r.materials = {AssetRef<Material>(bark), AssetRef<Material>(leaves)};
        return r;
    }
    // Hands on the builder's result by reference, so the tests copy out a value, such as a layer
    // or a revision, before building again to compare with it.
    const RenderFrame& build() { return builder.build(scene, 1280, 720); }
    // Builds a new frame for each call, so a switch flipped since the last count is taken into
    // account.
    std::size_t count(Primitive p) { return instancesOf(builder.build(scene, 1280, 720), p); }

    // Members are initialised in the order they are declared: the scene and the builder need the
    // engine first, and the bark material needs its texture. Moving these lines apart carelessly
    // would use a member before it exists.
    Engine engine;
    Scene& scene = engine.resetScene(3, "fixture");
    FrameBuilder builder{engine.log()};
    // Held apart from the material so that a test can swap the bark's texture and later put this
    // same object back.
    std::shared_ptr<Texture> barkTexture = texture(1);
    std::shared_ptr<Material> bark = material({0.5f, 0.3f, 0.2f}, barkTexture);
    std::shared_ptr<Material> leaves = material({0.3f, 0.6f, 0.2f}, texture(2));
};

}  // namespace

TEST_F(FrameBuilderTest, RepeatedModelsShareOneBatchPerPrimitive) {
    const auto model = tree();
    // Eight columns 4 apart from x = -14 to 14, in five rows from z = 10 to 26, all ahead of the
    // camera so that none is culled from the count.
    for (int i = 0; i < 40; ++i)
        place(model,
              {static_cast<float>(i % 8) * 4.0f - 14.0f, 0.0f, 10.0f + static_cast<float>(i / 8) * 4.0f});
    const RenderFrame& frame = build();
    EXPECT_EQ(instancesOf(frame, Primitive::Cylinder), 40u);
    EXPECT_EQ(instancesOf(frame, Primitive::Sphere), 40u);
    EXPECT_EQ(instancesOf(frame, Primitive::Box), 0u);
    EXPECT_EQ(builder.counts().modelsDrawn, 40u);
    // Each instance carries its material's colour and its texture's layer; the two textures have two layers.
    const PartInstance& trunk = frame.parts[static_cast<std::size_t>(Primitive::Cylinder)][0];
    const PartInstance& crown = frame.parts[static_cast<std::size_t>(Primitive::Sphere)][0];
    EXPECT_EQ(Vec3(trunk.colorLayer), bark->color);
    // Layer 0 marks a part without a texture, as the test of a missing material shows, so a
    // textured part must lie above it.
    EXPECT_GT(trunk.colorLayer.w, 0.0f);
    EXPECT_GT(crown.colorLayer.w, 0.0f);
    EXPECT_NE(trunk.colorLayer.w, crown.colorLayer.w);
    EXPECT_EQ(frame.uploads.size(), 2u);
    EXPECT_TRUE(build().uploads.empty()) << "a texture is uploaded once";
}

TEST_F(FrameBuilderTest, WhatIsSwitchedOffIsNotDrawn) {
    const auto model = tree();
    place(model, {0, 0, 10});
    // The trees from here on are each left out for a different reason: an inactive object, a
    // disabled renderer, an inactive parent and no model. Only the first tree should be counted.
    place(model, {2, 0, 10}).object().setActive(false);
    place(model, {4, 0, 10}).setEnabled(false);
    SceneObject& group = scene.createObject({.name = "Group", .active = false});
    place(model, {6, 0, 10}, &group);
    place(model, {8, 0, 10}).model = {};
    EXPECT_EQ(count(Primitive::Cylinder), 1u);
    // The child was never switched off itself, so turning its parent on is enough to bring it back
    // beside the first tree.
    group.setActive(true);
    EXPECT_EQ(count(Primitive::Cylinder), 2u);
}

TEST_F(FrameBuilderTest, WhatTheCameraCannotSeeIsLeftOut) {
    const auto model = tree();
    place(model, {0, 0, 10});
    place(model, {0, 0, -60});  // behind the camera
    place(model, {0, 0, 400});  // past its far plane
    build();
    // The counts are of models, not parts: one visible tree adds 1 here although it has a trunk
    // and a crown.
    EXPECT_EQ(builder.counts().modelsDrawn, 1u);
    EXPECT_EQ(builder.counts().modelsCulled, 2u);
}

TEST_F(FrameBuilderTest, PartsFarAwayAreDrawnCoarseAndTooSmallToSeeNotAtAll) {
    const auto model = tree();
    place(model, {0, 0, 10});
    // This stands 140 from the camera against 30 for the near tree, far enough for the coarse
    // mesh.
    ModelRenderer& far = place(model, {0, 0, 120});
    const RenderFrame& frame = build();
    EXPECT_EQ(frame.parts[batchOf(Primitive::Sphere, MeshDetail::Full)].size(), 1u);
    EXPECT_EQ(frame.parts[batchOf(Primitive::Sphere, MeshDetail::Coarse)].size(), 1u) << "the far crown";
    // The tree is 4.5 tall to the top of its crown, so at this scale it is 0.045 tall.
    far.object().setLocalScale(Vec3{0.01f});
    build();
    EXPECT_EQ(builder.counts().modelsDrawn, 1u) << "a tree a few centimetres tall at 120 m shows nothing";
    // A model too small to see goes into the same count as one outside the view.
    EXPECT_EQ(builder.counts().modelsCulled, 1u);
}

TEST_F(FrameBuilderTest, PartsFollowTheirObjectAndTheirJointsPose) {
    ModelRenderer& r = place(animal(), {10, 0, 0});
    r.object().setLocalRotation(fromEuler({0.0f, 90.0f, 0.0f}));  // facing +x
    r.object().setLocalScale(Vec3{2.0f});
    // The camera has to turn towards the animal at x = 10, or culling could leave its parts out of
    // the frame.
    scene.find("Camera")->lookAt({10, 0, 0});
    // Builds afresh on each call to pick up the latest pose, and at(0) throws if the box was not
    // drawn instead of reading past an empty batch.
    const auto nose = [&] { return centreOf(build().parts[static_cast<std::size_t>(Primitive::Box)].at(0)); };
    // The head joint is 1 up and the nose 1 ahead of it, both doubled by the scale: ahead is +x.
    EXPECT_LT(glm::distance(nose(), Vec3(12.0f, 2.0f, 0.0f)), 1e-4f);
    ASSERT_EQ(r.pose().size(), 2u);
    r.editPose()[1].rotation = fromEuler({0.0f, 90.0f, 0.0f});  // the head turns right: the nose points -z
    EXPECT_LT(glm::distance(nose(), Vec3(10.0f, 2.0f, -2.0f)), 1e-4f);
    // A pose's position replaces the joint's offset and is not added to it: 2 doubled by the scale
    // gives y = 4, where adding it to the original 1 would give 6.
    r.editPose()[1].position = {0.0f, 2.0f, 0.0f};
    EXPECT_LT(glm::distance(nose(), Vec3(10.0f, 4.0f, -2.0f)), 1e-4f);
    const PartInstance& body = build().parts[static_cast<std::size_t>(Primitive::Capsule)].at(0);
    // The object's scale of 2 is absent here because it is already in the frame's rows; sizeFlat
    // keeps the size the model gave.
    EXPECT_EQ(Vec3(body.sizeFlat), Vec3(0.6f, 1.6f, 0.6f))
        << "the size travels apart from the frame, for round capsule ends";
}

TEST_F(FrameBuilderTest, ChangingAMaterialsTextureMovesItsPartsToTheNewLayer) {
    place(tree(), {0, 0, 10});
    // Copied as a plain number, since the next builds may change the frame it is read from.
    const float before = build().parts[static_cast<std::size_t>(Primitive::Cylinder)][0].colorLayer.w;
    bark->setMainTexture(AssetRef<Texture>(texture(9)));
    const RenderFrame& frame = build();
    EXPECT_NE(frame.parts[static_cast<std::size_t>(Primitive::Cylinder)][0].colorLayer.w, before);
    // The leaves' texture went up in the first build, so the new bark texture is the one upload
    // left. The assertion also guards the indexing below.
    ASSERT_EQ(frame.uploads.size(), 1u);
    EXPECT_EQ(static_cast<float>(frame.uploads[0].layer),
              frame.parts[static_cast<std::size_t>(Primitive::Cylinder)][0].colorLayer.w);
    bark->setMainTexture(AssetRef<Texture>(barkTexture));
    EXPECT_EQ(build().parts[static_cast<std::size_t>(Primitive::Cylinder)][0].colorLayer.w, before)
        << "going back to a texture reuses its layer";
    EXPECT_TRUE(build().uploads.empty());
}

TEST_F(FrameBuilderTest, AMissingMaterialIsDrawnGreyAndSaidOnce) {
    LogCapture log(engine.log());
    ModelRenderer& r = place(tree(), {0, 0, 10});
    r.materials = {AssetRef<Material>(bark)};  // slot 1, the crown's, is missing
    // With the build below this makes four frames that meet the missing slot, against one line
    // expected in the log.
    for (int i = 0; i < 3; ++i) build();
    const PartInstance& crown = build().parts[static_cast<std::size_t>(Primitive::Sphere)].at(0);
    EXPECT_EQ(crown.colorLayer.w, 0.0f);
    EXPECT_EQ(log.countContaining("no material in slot 1"), 1u);
}

TEST_F(FrameBuilderTest, ShadowsLieOnTheTerrainAndFadeWithHeight) {
    Terrain& ground =
        scene.createObject({.name = "Ground"})
            .add<Terrain>(TerrainDef{.size = 100.0f, .resolution = 32, .hillsAmplitude = 5.0f, .seed = 3});
    ModelRenderer& standing = place(tree(), {5, 0, 10});
    // The ground's height is known only once the terrain exists, so the tree is placed first and
    // then set down on the hills.
    standing.object().setPosition({5, ground.heightAt(5, 10), 10});
    // Drawn like the others but without a shadow, which is why three trees give two shadows.
    place(tree(), {-5, 0, 10}).castShadow = false;
    ModelRenderer& high = place(tree(), {0, 0, 20});
    // Two units up the shadow is weaker but still there; the later move to ten units takes it
    // away.
    high.object().setPosition({0, ground.heightAt(0, 20) + 2.0f, 20});

    const RenderFrame& frame = build();
    ASSERT_EQ(frame.shadows.size(), 2u) << "one for each caster";
    // Shadows come in the order the trees were placed, so index 0 is the standing tree and index 1
    // the raised one.
    const BlobShadow& low = frame.shadows[0];
    EXPECT_NEAR(low.centreRadius.y, ground.heightAt(5, 10), 1e-4f);
    // The crown is 3 wide, a radius of 1.5, and the bound leaves a little slack below that.
    EXPECT_GT(low.centreRadius.w, 1.4f) << "as wide as the crown";
    EXPECT_LT(glm::distance(Vec3(low.normalStrength), ground.normalAt(5, 10)), 1e-5f);
    EXPECT_GT(low.normalStrength.w, frame.shadows[1].normalStrength.w)
        << "a shadow fades as its caster rises";

    high.object().setPosition({0, ground.heightAt(0, 20) + 10.0f, 20});
    EXPECT_EQ(build().shadows.size(), 1u) << "high enough, the shadow is gone";
    ground.setEnabled(false);
    EXPECT_TRUE(build().shadows.empty()) << "without a terrain there is nothing to fall on";
}

TEST_F(FrameBuilderTest, TheDrawnTerrainIsTheGroundAnimalsStandOn) {
    // Moved off the origin so that a mesh left in the terrain's own coordinates would disagree
    // with heightAt, which is asked here in world coordinates.
    Terrain& ground =
        scene.createObject({.name = "Ground", .position = {3, 1, -2}})
            .add<Terrain>(TerrainDef{.size = 60.0f, .resolution = 16, .hillsAmplitude = 6.0f, .seed = 9});
    const TerrainMesh* mesh = build().terrain;
    ASSERT_NE(mesh, nullptr);
    std::size_t top = 0;
    // The mesh has no index list: each run of three vertices is one triangle.
    for (std::size_t v = 0; v < mesh->vertices.size(); v += 3) {
        const TerrainVertex* k = &mesh->vertices[v];
        const Vec3 centre = (k[0].position + k[1].position + k[2].position) / 3.0f;
        const Vec3 normal = k[0].unitNormal();
        // The skirt's walls stand upright and their normals have almost no y, while these gentle
        // hills stay well above 0.2.
        if (normal.y > 0.2f) {
            ++top;
            EXPECT_NEAR(centre.y, ground.heightAt(centre.x, centre.z), 1e-3f) << "triangle " << v / 3;
            // The normal is drawn from bytes: within a step of 1/127 in each component.
            EXPECT_LT(glm::distance(normal, ground.normalAt(centre.x, centre.z)), 1e-2f);
        } else {
            // The skirt faces out of the square.
            const Vec3 middle = ground.vertex(8, 8);
            // Vertex (8, 8) is the middle of a grid of 16 cells a side, so a positive dot product
            // means the wall faces away from the centre.
            EXPECT_GT(glm::dot(normal, centre - middle), 0.0f) << "skirt triangle " << v / 3;
        }
    }
    // Two triangles to a cell: 2 * 16 * 16 = 512, with the skirt not counted.
    EXPECT_EQ(top, 2u * 16u * 16u);
    EXPECT_EQ(mesh->vertices.capacity(), mesh->vertices.size()) << "made at its size, never grown";

    const std::uint64_t revision = mesh->revision;
    EXPECT_EQ(build().terrain->revision, revision) << "an unchanged terrain is not rebuilt";
    // The setter changes the shape of the ground, so the next build has to make the mesh again
    // under a new revision.
    ground.setHillsAmplitude(2.0f);
    EXPECT_NE(build().terrain->revision, revision);
}

// The ground's chunks sent to be drawn, from a lion's eye low over a hilly square: every triangle
// that reaches into the view is among them, and few that lie wholly outside it are (each of those
// still costs the GPU its vertices and its clipping).
TEST_F(FrameBuilderTest, TheTerrainSentIsWhatTheViewReachesAndLittleMore) {
    scene.createObject({.name = "Ground"})
        .add<Terrain>(TerrainDef{.size = 170.0f, .resolution = 64, .hillsAmplitude = 3.0f, .seed = 121});
    SceneObject& eye = *scene.find("Camera");
    struct Pose {
        Vec3 position;
        Vec3 euler;      // degrees: pitch (down is positive), heading, roll
        double outside;  // the share of what is sent that may lie wholly outside the view
    };
    // The last pose allows a share of 1.0, which any result meets: with so few cells in view the
    // surplus says little, and that pose tests only that nothing visible is missing.
    const Pose poses[] = {
        {{0, 5.4f, -48}, {17, 0, 0}, 0.15},     // a level's start, looking in across the square
        {{30, 5.0f, 10}, {15, 250, 0}, 0.15},   // near an edge, looking back in
        {{-60, 6.0f, -60}, {20, 45, 0}, 0.15},  // in a corner, looking across the diagonal
        {{0, 3.0f, 0}, {70, 90, 0}, 1.0},       // looking down at a few cells of grass
    };
    for (const Pose& pose : poses) {
        eye.setPosition(pose.position);
        eye.setRotation(fromEuler(pose.euler));
        const RenderFrame& frame = build();
        ASSERT_NE(frame.terrain, nullptr);
        const auto& vertices = frame.terrain->vertices;
        // One flag for a triangle of the whole mesh; the ranges count vertices, hence the division
        // by 3.
        std::vector<bool> sent(vertices.size() / 3, false);
        for (const VertexRange& range : frame.terrainInSight)
            for (std::uint32_t v = range.first; v < range.first + range.count; v += 3) sent[v / 3] = true;
        std::size_t reaching = 0, sentOutside = 0, sentCount = 0;
        for (std::size_t t = 0; t < sent.size(); ++t) {
            // Wholly outside the view when its three corners are outside one plane of clip space.
            std::array<Vec4, 3> clip;
            for (std::size_t k = 0; k < 3; ++k)
                clip[k] = frame.view.viewProjection * Vec4(vertices[3 * t + k].position, 1.0f);
            bool outside = false;
            for (int axis = 0; axis < 3 && !outside; ++axis)
                for (float side : {-1.0f, 1.0f}) {
                    // A point is inside when each of x, y and z lies between -w and w. With w = 2
                    // and x = -3, side -1 gives 3 > 2, so the point is beyond the left plane.
                    const auto beyond = [&](const Vec4& c) { return side * c[axis] > c.w; };
                    // All three corners must be beyond the same plane. Corners outside different
                    // planes may still span the view, so such a triangle counts as reaching into
                    // it and has to be sent.
                    outside = outside || std::all_of(clip.begin(), clip.end(), beyond);
                }
            sentCount += sent[t] ? 1u : 0u;
            if (!outside) {
                ++reaching;
                EXPECT_TRUE(sent[t]) << "triangle " << t << " reaches into the view from " << pose.position.x
                                     << "," << pose.position.z;
            } else if (sent[t]) {
                ++sentOutside;
            }
        }
        EXPECT_GT(reaching, 0u);
        EXPECT_LE(static_cast<double>(sentOutside), pose.outside * static_cast<double>(sentCount))
            << "triangles sent wholly outside the view from " << pose.position.x << "," << pose.position.z
            << ": " << sentOutside << " of " << sentCount;
    }
}

TEST_F(FrameBuilderTest, ALakeIsAFlatSheetAtTheWaterLevelOverTheCellsItReaches) {
    // The basin sinks to -3 and the water stands at -1, both relative to the object, which is
    // itself raised by 1. Cells are 60 / 30 = 2 wide.
    const TerrainDef def{.size = 60.0f,
                         .resolution = 30,
                         .landforms = {{.radius = 6, .slope = 4, .height = -3}},
                         .waterLevel = -1.0f,
                         .waterColor = {0.1f, 0.3f, 0.6f}};
    const Terrain& ground = scene.createObject({.name = "Ground", .position = {3, 1, -2}}).add<Terrain>(def);
    const TerrainMesh* mesh = build().terrain;
    ASSERT_NE(mesh, nullptr);
    std::size_t onGround = 0, water = 0;
    for (std::size_t v = 0; v < mesh->vertices.size(); v += 3) {
        const TerrainVertex* k = &mesh->vertices[v];
        const Vec3 centre = (k[0].position + k[1].position + k[2].position) / 3.0f;
        if (k[0].unitNormal().y < 0.2f) continue;  // the skirt
        // heightAt gives the lake's floor and not its surface, so a triangle that matches it is
        // ground, and one floating clear of it is water.
        if (std::abs(centre.y - ground.heightAt(centre.x, centre.z)) < 1e-3f) {
            ++onGround;
            continue;
        }
        ++water;
        // The object's height of 1 plus the water level of -1 puts the sheet at y = 0 in the
        // world.
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(k[i].position.y, 1.0f - 1.0f) << "triangle " << v / 3;
        EXPECT_LT(glm::distance(k[0].rgb(), def.waterColor), 0.05f);
        // The basin's radius 6 and its slope 4, plus one cell of 2 for the cells the shore cuts
        // through.
        EXPECT_LT(glm::distance(Vec2(centre.x, centre.z), Vec2(3, -2)), 6 + 4 + 2) << "only near the lake";
    }
    EXPECT_EQ(onGround, 2u * 30u * 30u) << "the ground is all there under the water";
    EXPECT_GT(water, 2u * 8u * 8u) << "the lake's floor, 12 across, is covered";
    EXPECT_EQ(mesh->vertices.capacity(), mesh->vertices.size()) << "the lake's cells counted in";
}

TEST_F(FrameBuilderTest, TheSunSetsTheLightAndASceneWithoutOneHasNoon) {
    // No Sun has been added yet, so this is the builder's default light, high in the sky.
    EXPECT_GT(build().light.towardSun.y, 0.5f);
    Sun& sun = scene.createObject({.name = "Sun", .rotation = fromEuler({30.0f, 0.0f, 0.0f})}).add<Sun>();
    sun.intensity = 0.5f;
    // Copied whole so that it does not hang on the frame it came from.
    const Lighting light = build().light;
    // Shining down along +z at 30 degrees: the sun stands low in the -z sky.
    EXPECT_NEAR(light.towardSun.y, 0.5f, 1e-5f);
    // The height is sin 30 = 0.5 and the z part is -cos 30, about -0.87.
    EXPECT_LT(light.towardSun.z, -0.8f);
    EXPECT_EQ(light.sunColor, sun.color * 0.5f);
}

TEST_F(FrameBuilderTest, WithoutACameraOnlyTheUiIsDrawnAndThatIsSaidOnce) {
    LogCapture log(engine.log());
    // Switching the object off is enough to leave the scene without a camera, although the
    // component is still there.
    scene.find("Camera")->setActive(false);
    place(tree(), {0, 0, 10});
    // The first of two builds, so that the message has a chance to repeat before it is counted.
    build();
    const RenderFrame& frame = build();
    EXPECT_FALSE(frame.view.hasCamera);
    EXPECT_TRUE(frame.parts[static_cast<std::size_t>(Primitive::Cylinder)].empty());
    EXPECT_EQ(log.countContaining("has no camera switched on"), 1u);
}
