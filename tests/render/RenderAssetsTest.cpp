// The texture, material and model files: what they make, and the message every broken file gives.

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Texture.h"
#include "tests/render/TempContent.h"

using namespace prowl;

namespace {

// The recipe gives a value for each field checked below, so a field the loader left at its default
// would show up. The extra "note" key must load without complaint, while the texture_unknown_key
// row further down expects "colour" to be refused: not every key outside the recipe is an error.
TEST(RenderAssets, ATextureFileGivesItsRecipe) {
    test::TempWorld t;
    t.files.write("textures/goat.json", R"({"pattern": "spots", "base": [0.5, 0.3, 0.1], "accent": [1, 1, 1],
        "scale": 3, "amount": 0.4, "grain": 0.1, "seed": 4000000000, "size": 32, "note": "patches"})");
    auto texture = t.world.content().asset<Texture>("goat");
    ASSERT_NE(texture, nullptr);
    const TextureRecipe& r = texture->recipe;
    EXPECT_EQ(r.pattern, TextureRecipe::Pattern::Spots);
    EXPECT_FLOAT_EQ(r.base.g, 0.3f);
    EXPECT_FLOAT_EQ(r.accent.b, 1.0f);
    EXPECT_FLOAT_EQ(r.scale, 3.0f);
    EXPECT_FLOAT_EQ(r.amount, 0.4f);
    EXPECT_FLOAT_EQ(r.grain, 0.1f);
    // 4000000000 is above 2147483647, the top of a signed 32-bit int, so a loader that read the
    // seed as a plain int would fail here.
    EXPECT_EQ(r.seed, 4000000000u);
    EXPECT_EQ(r.size, 32);
    // Four bytes to a pixel: a size of 32 gives 32 * 32 * 4 = 4096 bytes.
    EXPECT_EQ(texture->pixels().size(), 32u * 32u * 4u);
}

TEST(RenderAssets, AMaterialSharesItsTextureWithEveryoneWhoNamesIt) {
    test::TempWorld t;
    t.files.write("textures/skin.json", R"({"base": [0.8, 0.6, 0.3]})");
    t.files.write("materials/skin.json",
                  R"({"color": [1, 0.9, 0.8], "texture": "texture:skin", "flatShaded": false})");
    // The texture and the material share the id "skin". The asset type picks the folder, so the
    // two never stand for each other.
    auto material = t.world.content().asset<Material>("skin");
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->color.g, 0.9f);
    EXPECT_FALSE(material->flatShaded);
    // Compares addresses, not contents: a second texture built from the same file would have equal
    // pixels and still fail.
    EXPECT_EQ(material->mainTexture().get(), t.world.content().asset<Texture>("skin").get());
    EXPECT_EQ(t.world.content().asset<Material>("skin"), material) << "loaded once";
}

// Joints and slots are named in the file but held as indices, so the order of both lists matters:
// "head" names "body" and gets 1, its place in the joint list, and "dark" becomes slot 1. A parent
// has to come before its children, as the model_parent_later row checks.
TEST(RenderAssets, AModelFileGivesJointsPartsAndSlots) {
    test::TempWorld t;
    t.files.write("models/pup.json", R"({
        "materials": ["coat", "dark"],
        "joints": [{"name": "root"},
                   {"name": "body", "parent": "root", "position": [0, 0.5, 0]},
                   {"name": "head", "parent": "body", "position": [0, 0.2, 0.4], "rotation": [-10, 0, 0]}],
        "parts": [{"joint": "body", "shape": "capsule", "size": [0.3, 0.8, 0.3], "rotation": [90, 0, 0]},
                  {"joint": "head", "shape": "sphere", "size": [0.3, 0.3, 0.3], "offset": [0, 0, 0.1], "material": "dark"}]})");
    auto model = t.world.content().asset<Model>("pup");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->joints.size(), 3u);
    EXPECT_EQ(model->joints[2].parent, 1);
    EXPECT_EQ(model->joints[0].parent, -1);
    EXPECT_EQ(model->jointIndex("head"), 2);
    // -1 stands both for a name that isn't found here and for a joint without a parent above, so
    // check an index before using it on the list.
    EXPECT_EQ(model->jointIndex("tail"), -1);
    ASSERT_EQ(model->parts.size(), 2u);
    EXPECT_EQ(model->parts[0].shape, Primitive::Capsule);
    EXPECT_EQ(model->parts[0].materialSlot, 0) << "a part without a slot wears the first";
    EXPECT_EQ(model->parts[1].materialSlot, 1);
    EXPECT_EQ(model->parts[1].joint, 2);
    // A quarter turn about x takes (0, 1, 0) to (0, cos 90, sin 90) = (0, 0, 1). The sine and
    // cosine are rounded, so the length of the difference is held near 0 instead of asking for
    // equal vectors.
    EXPECT_NEAR(glm::length(model->parts[0].rotation * Vec3(0, 1, 0) - Vec3(0, 0, 1)), 0.0f, 1e-5f)
        << "pitched 90 degrees, the capsule lies along +z";
}

// The renderer is reached the way a game reaches it, from a scene file that names the model and
// its materials by id. Nothing here sets the pose: it must already hold the model's own joint
// placement once the scene is loaded.
TEST(RenderAssets, AModelRendererInContentHasAPoseForEveryJoint) {
    test::TempWorld t;
    t.files.write("models/stick.json",
                  R"({"materials": ["a"], "joints": [{"name": "root"}, {"name": "tip", "parent": "root",
        "position": [0, 1, 0], "rotation": [0, 90, 0]}], "parts": [{"joint": "tip", "shape": "box", "size": [1, 1, 1]}]})");
    // An empty object is enough for a material, since none of its fields is required.
    t.files.write("materials/a.json", "{}");
    t.files.write("scene.json", R"({"name": "S", "objects": [{"name": "Stick", "components": [
        {"class": "ModelRenderer", "model": "model:stick", "materials": ["material:a"], "castShadow": false}]}]})");
    auto scene = t.world.content().loadSceneFile("scene.json", 1);
    auto* renderer = scene->findPath("Stick")->get<ModelRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->castShadow);
    // Stops the test on a wrong count, because the lines below read pose()[1].
    ASSERT_EQ(renderer->pose().size(), 2u);
    EXPECT_EQ(renderer->pose()[1].position, Vec3(0, 1, 0));
    // The position is copied from whole numbers and can be compared exactly; the rotation has gone
    // through trigonometry, so it only has to be within a small angle.
    EXPECT_LT(angleBetween(renderer->pose()[1].rotation, fromEuler({0, 90, 0})), 1e-3f);
}

// Components and their fields are found by the names in the scene file. One channel is checked for
// each colour.
TEST(RenderAssets, CameraAndSunFieldsBindByName) {
    test::TempWorld t;
    t.files.write("scene.json", R"({"name": "S", "objects": [{"name": "Eye", "components": [
        {"class": "Camera", "fieldOfView": 50, "nearPlane": 0.5, "farPlane": 300, "depth": 2},
        {"class": "Sun", "color": [1, 0.9, 0.8], "intensity": 1.5, "skyColor": [0.5, 0.6, 0.9],
         "groundColor": [0.4, 0.3, 0.2], "fogColor": [0.8, 0.8, 0.8], "fogStart": 50, "fogEnd": 150}]}]})");
    auto scene = t.world.content().loadSceneFile("scene.json", 1);
    SceneObject* eye = scene->findPath("Eye");
    const Camera* camera = eye->get<Camera>();
    const Sun* sun = eye->get<Sun>();
    ASSERT_TRUE(camera && sun);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(camera->nearPlane, 0.5f);
    EXPECT_FLOAT_EQ(camera->farPlane, 300.0f);
    EXPECT_EQ(camera->depth, 2);
    EXPECT_FLOAT_EQ(sun->intensity, 1.5f);
    EXPECT_FLOAT_EQ(sun->color.b, 0.8f);
    EXPECT_FLOAT_EQ(sun->skyColor.b, 0.9f);
    EXPECT_FLOAT_EQ(sun->groundColor.r, 0.4f);
    EXPECT_FLOAT_EQ(sun->fogColor.g, 0.8f);
    EXPECT_FLOAT_EQ(sun->fogStart, 50.0f);
    EXPECT_FLOAT_EQ(sun->fogEnd, 150.0f);
}

// One row of the table below: a file with a fault in it and what the error must say. The test asks
// for the id "t", so a row's file has to be t.json directly in the folder of its kind.
struct BrokenFile {
    const char* name;
    const char* kind;
    const char* file;  // under the content folder; the asset's id is its path without kind folder and .json
    std::string text;
    // Empty when the fault belongs to the file as a whole, such as text that doesn't parse; the
    // path is then not checked.
    const char* where;    // the path inside the file the message names
    const char* message;  // a part of the message
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// BrokenFile. The rows are instantiated without a name generator, which makes this the place where
// a failing row shows its name.
void PrintTo(const BrokenFile& b, std::ostream* out) {
    *out << b.name;
}

class BrokenRenderAsset : public ::testing::TestWithParam<BrokenFile> {};

// Both arguments are JSON arrays as text, pasted in unquoted. The one slot, "coat", lets a part
// without a material load, so that a row fails for the fault it is about.
std::string modelWith(const std::string& joints, const std::string& parts) {
    return R"({"materials": ["coat"], "joints": )" + joints + R"(, "parts": )" + parts + "}";
}
// A model of one joint, "root", and these parts.
std::string partsOnRoot(const std::string& parts) {
    return modelWith(R"([{"name": "root"}])", parts);
}

// Each row breaks one thing and keeps the rest valid, so that no other check can answer first. For
// example, size 100 lies within 4 to 512 and can fail only as no power of two, while 4096 is a
// power of two and can fail only by the range.
const BrokenFile kBrokenFiles[] = {
    {"texture_pattern", "texture", "textures/t.json", R"({"pattern": "plaid"})", "pattern",
     "expected one of \"solid\""},
    {"texture_colour_range", "texture", "textures/t.json", R"({"base": [1, 2, 0]})", "base[1]",
     "from 0 to 1"},
    {"texture_colour_shape", "texture", "textures/t.json", R"({"accent": [1, 0]})", "accent",
     "expected a colour [r, g, b]"},
    {"texture_size_not_power_of_two", "texture", "textures/t.json", R"({"size": 100})", "size",
     "power of two"},
    {"texture_size_too_big", "texture", "textures/t.json", R"({"size": 4096})", "size", "from 4 to 512"},
    {"texture_negative_seed", "texture", "textures/t.json", R"({"seed": -1})", "seed", "whole number"},
    {"texture_scale_not_number", "texture", "textures/t.json", R"({"scale": "big"})", "scale",
     "expected a number"},
    {"texture_unknown_key", "texture", "textures/t.json", R"({"colour": [1, 1, 1]})", "colour",
     "unknown key 'colour'"},
    {"texture_not_object", "texture", "textures/t.json", R"([1, 2])", "", "expected an object"},
    {"texture_bad_json", "texture", "textures/t.json", R"({"pattern": )", "", "parse error"},
    {"material_texture_missing", "material", "materials/t.json", R"({"texture": "texture:nowhere"})",
     "texture", "cannot open the file"},
    {"material_texture_wrong_kind", "material", "materials/t.json", R"({"texture": "clip:lion/bite"})",
     "texture", "expected \"texture:<id>\""},
    {"material_flag_not_bool", "material", "materials/t.json",
     R"({"color": [0.5, 0.5, 0.5], "flatShaded": "yes"})", "flatShaded", "true or false"},
    {"model_no_joints", "model", "models/t.json", modelWith("[]", "[]"), "joints", "at least 1"},
    {"model_joints_missing", "model", "models/t.json", R"({"materials": ["coat"], "parts": []})", "joints",
     "is missing"},
    {"model_parent_later", "model", "models/t.json",
     modelWith(R"([{"name": "a", "parent": "b"}, {"name": "b"}])", "[]"), "joints[0].parent",
     "no joint named \"b\" comes before"},
    {"model_joint_twice", "model", "models/t.json", modelWith(R"([{"name": "a"}, {"name": "a"}])", "[]"),
     "joints[1].name", "comes earlier"},
    {"model_joint_unnamed", "model", "models/t.json", modelWith(R"([{"name": ""}])", "[]"), "joints[0].name",
     "expected a name"},
    {"model_position_shape", "model", "models/t.json",
     modelWith(R"([{"name": "a", "position": [0, 1]}])", "[]"), "joints[0].position", "expected [x, y, z]"},
    {"model_part_joint_unknown", "model", "models/t.json",
     partsOnRoot(R"([{"joint": "leg", "shape": "box", "size": [1, 1, 1]}])"), "parts[0].joint",
     "no joint named \"leg\""},
    {"model_part_shape_unknown", "model", "models/t.json",
     partsOnRoot(R"([{"joint": "root", "shape": "torus", "size": [1, 1, 1]}])"), "parts[0].shape",
     "expected one of"},
    {"model_part_size_zero", "model", "models/t.json",
     partsOnRoot(R"([{"joint": "root", "shape": "box", "size": [1, 0, 1]}])"), "parts[0].size", "above 0"},
    {"model_part_size_missing", "model", "models/t.json",
     partsOnRoot(R"([{"joint": "root", "shape": "box"}])"), "parts[0].size", "is missing"},
    {"model_part_slot_unknown", "model", "models/t.json",
     partsOnRoot(R"([{"joint": "root", "shape": "box", "size": [1, 1, 1], "material": "fur"}])"),
     "parts[0].material", "no material slot named \"fur\""},
    {"model_part_no_slots", "model", "models/t.json",
     R"({"joints": [{"name": "root"}], "parts": [{"joint": "root", "shape": "box", "size": [1, 1, 1]}]})",
     "parts[0]", "lists none"},
    {"model_slot_twice", "model", "models/t.json",
     R"({"materials": ["a", "a"], "joints": [{"name": "root"}], "parts": []})", "materials[1]",
     "listed twice"},
    {"model_part_unknown_key", "model", "models/t.json",
     partsOnRoot(R"([{"joint": "root", "shape": "box", "size": [1, 1, 1], "colour": 1}])"), "parts[0].colour",
     "unknown key"},
};

// The message is built as file, path in the file, then what is wrong, parted by ": ". For the base
// colour [1, 2, 0] that is the full path of textures/t.json, then base[1], then words with "from 0
// to 1".
TEST_P(BrokenRenderAsset, NamesTheFileAndThePathInIt) {
    const BrokenFile& b = GetParam();
    test::TempWorld t;
    t.files.write(b.file, b.text);
    const std::string message = t.errorOf(b.kind, "t");
    const std::string file = (t.files.root() / b.file).string();
    // rfind from position 0 can match only at the very start, so this asks whether the message
    // begins with the file.
    EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
    if (*b.where) {
        // The ": " on both sides makes the path match whole: "parts[0]" isn't satisfied by a
        // message about "parts[0].joint".
        EXPECT_NE(message.find(": " + std::string(b.where) + ": "), std::string::npos) << message;
    }
    EXPECT_NE(message.find(b.message), std::string::npos) << message;
}

// Makes one test for each row, so a new row in the table needs no other change.
INSTANTIATE_TEST_SUITE_P(Files, BrokenRenderAsset, ::testing::ValuesIn(kBrokenFiles));

// No file is written, and the id has a folder in it: "prey/unicorn" must be looked for as
// models/prey/unicorn.json.
TEST(RenderAssets, AMissingFileNamesThePathItLookedFor) {
    test::TempWorld t;
    const std::string message = t.errorOf("model", "prey/unicorn");
    EXPECT_NE(message.find((t.files.root() / "models/prey/unicorn.json").string()), std::string::npos)
        << message;
}

// The fault is in the texture, but the material is what was asked for. The message therefore
// starts with the material's file and its "texture" key, and carries the texture's own message,
// with its file and "amount", further on.
TEST(RenderAssets, ABrokenTextureFailsTheMaterialThatNamesIt) {
    test::TempWorld t;
    t.files.write("textures/bad.json", R"({"amount": 3})");
    t.files.write("materials/m.json", R"({"texture": "texture:bad"})");
    const std::string message = t.errorOf("material", "m");
    EXPECT_EQ(message.rfind((t.files.root() / "materials/m.json").string() + ": texture: ", 0), 0u)
        << message;
    // Searched for anywhere, unlike the start checked above, so the words between the two parts
    // are free to change.
    EXPECT_NE(message.find((t.files.root() / "textures/bad.json").string() + ": amount: "), std::string::npos)
        << message;
}

}  // namespace
