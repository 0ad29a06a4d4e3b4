/*
 * Turns the JSON files of textures, materials and models into the shared objects content hands
 * out, with one loader for each kind. A loader starts from a default object and overwrites the
 * fields whose keys the file holds. A model is read in a fixed order, slots, then joints, then
 * parts, because parts name slots and joints but store them as positions in those lists. Code
 * after a call to fail counts on that call not returning.
 */
#include "platform/render/RenderAssets.h"

#include <bit>

#include "platform/content/AssetFile.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"

namespace prowl {
namespace {

constexpr float kMaxExtent = 1000.0f;  // metres: no part of a prop is larger than this
constexpr int kMinTextureSize = 4;
constexpr int kMaxTextureSize = 512;
// Far above the game's own models (the lion: 10 joints, 26 parts, 3 slots). Each joint and slot
// is found by its name among those before it, so a file of a hundred thousand would take minutes.
constexpr std::size_t kMaxSlots = 64;
constexpr std::size_t kMaxJoints = 256;
constexpr std::size_t kMaxParts = 1024;

std::shared_ptr<Asset> loadTexture(Content& content, const std::string& id) {
    const AssetValue file = AssetValue::open(content, "textures/" + id + ".json");
    file.expectKeys({"pattern", "base", "accent", "scale", "amount", "grain", "seed", "size", "note"});
    auto texture = std::make_shared<Texture>();
    TextureRecipe& r = texture->recipe;
    // The word's position in this list is cast straight to the enum, so both must keep the same
    // order.
    if (file.has("pattern"))
        r.pattern = static_cast<TextureRecipe::Pattern>(
            file["pattern"].choice({"solid", "noise", "stripes", "spots"}));
    if (file.has("base")) r.base = file["base"].color();
    if (file.has("accent")) r.accent = file["accent"].color();
    if (file.has("scale")) r.scale = file["scale"].number(1.0f, 64.0f);
    if (file.has("amount")) r.amount = file["amount"].number(0.0f, 1.0f);
    if (file.has("grain")) r.grain = file["grain"].number(0.0f, 1.0f);
    if (file.has("seed")) r.seed = static_cast<std::uint32_t>(file["seed"].whole(0, UINT32_MAX));
    if (file.has("size")) {
        const AssetValue size = file["size"];
        r.size = static_cast<int>(size.whole(kMinTextureSize, kMaxTextureSize));
        // The range alone would let 48 through, which has two bits set (32 + 16); 64 has one and
        // passes. The cast is there because has_single_bit takes unsigned types only.
        if (!std::has_single_bit(static_cast<unsigned>(r.size)))
            size.fail("expected a power of two (4, 8, 16 ... 512), found " + std::to_string(r.size));
    }
    return texture;
}

std::shared_ptr<Asset> loadMaterial(Content& content, const std::string& id) {
    const AssetValue file = AssetValue::open(content, "materials/" + id + ".json");
    file.expectKeys({"color", "texture", "flatShaded", "note"});
    auto material = std::make_shared<Material>();
    if (file.has("color")) material->color = file["color"].color();
    if (file.has("flatShaded")) material->flatShaded = file["flatShaded"].flag();
    if (file.has("texture")) material->setInitialTexture(file["texture"].asset<Texture>(content));
    return material;
}

// The test is a negated "above 0" so that a NaN, for which every > is false, fails as well. A size
// of 0 is refused and exactly 1000 is accepted.
Vec3 extent(const AssetValue& v) {
    const Vec3 size = v.vec3();
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f) || size.x > kMaxExtent || size.y > kMaxExtent ||
        size.z > kMaxExtent)
        v.fail("expected sizes above 0 and at most " + std::to_string(static_cast<int>(kMaxExtent)) +
               " metres");
    return size;
}

// A repeated name is refused because slotIndex stops at the first match, so no part could ever
// reach the second slot.
void readSlots(const AssetValue& slots, Model& model) {
    for (std::size_t i = 0, n = slots.size(0, kMaxSlots); i < n; ++i) {
        const std::string slot = slots[i].name();
        for (const std::string& earlier : model.materialSlots)
            if (earlier == slot) slots[i].fail("the slot \"" + slot + "\" is listed twice");
        model.materialSlots.push_back(slot);
    }
}

// A joint is appended only after its parent is looked up among those already stored, so a parent's
// index is lower than its child's, and neither a cycle nor a joint that is its own parent can
// arise. With root stored at 0, a body that names it gets parent 0.
void readJoints(const AssetValue& joints, Model& model) {
    for (std::size_t i = 0, n = joints.size(1, kMaxJoints); i < n; ++i) {
        const AssetValue j = joints[i];
        j.expectKeys({"name", "parent", "position", "rotation", "note"});
        ModelJoint joint;
        joint.name = j["name"].name();
        if (model.jointIndex(joint.name) >= 0)
            j["name"].fail("a joint named \"" + joint.name + "\" comes earlier");
        if (j.has("parent")) {
            const std::string parent = j["parent"].name();
            joint.parent = model.jointIndex(parent);
            if (joint.parent < 0) j["parent"].fail("no joint named \"" + parent + "\" comes before this one");
        }
        if (j.has("position")) joint.position = j["position"].vec3();
        if (j.has("rotation")) joint.rotation = j["rotation"].vec3();
        model.joints.push_back(std::move(joint));
    }
}

// With the slots skin and mane, "mane" gives 1. No return follows fail, so it must throw.
int slotIndex(const AssetValue& v, const Model& model) {
    const std::string slot = v.name();
    for (std::size_t i = 0; i < model.materialSlots.size(); ++i)
        if (model.materialSlots[i] == slot) return static_cast<int>(i);
    v.fail("no material slot named \"" + slot + "\" (the model's \"materials\" lists its slots)");
}

void readParts(const AssetValue& parts, Model& model) {
    for (std::size_t i = 0, n = parts.size(0, kMaxParts); i < n; ++i) {
        const AssetValue p = parts[i];
        p.expectKeys({"joint", "shape", "size", "offset", "rotation", "material", "note"});
        ModelPart part;
        const std::string joint = p["joint"].name();
        part.joint = model.jointIndex(joint);
        if (part.joint < 0) p["joint"].fail("no joint named \"" + joint + "\"");
        // Cast by position, like a texture's pattern: reordering these words without Primitive
        // would give parts other shapes.
        part.shape =
            static_cast<Primitive>(p["shape"].choice({"box", "sphere", "capsule", "cylinder", "cone"}));
        part.size = extent(p["size"]);
        if (p.has("offset")) part.offset = p["offset"].vec3();
        // A part's angles become a rotation here, while readJoints stores a joint's angles as
        // read.
        if (p.has("rotation")) part.rotation = fromEuler(p["rotation"].vec3());
        // A part that names no slot keeps ModelPart's default, which is accepted only if the model
        // lists at least one.
        if (p.has("material")) {
            part.materialSlot = slotIndex(p["material"], model);
        } else if (model.materialSlots.empty()) {
            p.fail("the part needs a material slot, and the model's \"materials\" lists none");
        }
        model.parts.push_back(part);
    }
}

std::shared_ptr<Asset> loadModel(Content& content, const std::string& id) {
    const AssetValue file = AssetValue::open(content, "models/" + id + ".json");
    file.expectKeys({"materials", "joints", "parts", "note"});
    auto model = std::make_shared<Model>();
    if (file.has("materials")) readSlots(file["materials"], *model);
    readJoints(file["joints"], *model);
    readParts(file["parts"], *model);
    return model;
}

}  // namespace

void registerRenderAssets(Content& content) {
    content.addAssetKind(std::string(Texture::kAssetKind), loadTexture);
    content.addAssetKind(std::string(Material::kAssetKind), loadMaterial);
    content.addAssetKind(std::string(Model::kAssetKind), loadModel);
}

}  // namespace prowl
