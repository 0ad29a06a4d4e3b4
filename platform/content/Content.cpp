/*
 * Turns the JSON files of the content folder into scenes, prefabs and other assets. Scenes and
 * prefabs both go through a Builder: create() walks the object descriptions, lays copies over
 * their prefabs, makes objects and components and queues the components; bindAll() then reads the
 * queued fields through JsonField. A field may name an asset, which leads back into
 * Content::asset() and, for a prefab, into another Builder. The Content keeps parsed files, loaded
 * assets and the chain of prefabs being expanded, which those nested Builders share. Faults are
 * thrown with file and path, and sceneSource() turns them into an error text.
 */
#include "platform/content/Content.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/content/ContentFile.h"
#include "platform/content/ContentLimits.h"
#include "platform/content/JsonReader.h"
#include "platform/content/JsonText.h"

namespace prowl {

using nlohmann::json;

namespace {

const char* typeName(const json& v) {
    return v.type_name();
}

// An asset id names a file under its kind's folder: never one outside the content folder.
void checkAssetId(std::string_view id) {
    // The test is on the plain text, so "a..b" is refused along with "../a", while an id in a
    // subfolder, such as "doors/iron", passes.
    if (id.empty() || id.find("..") != std::string_view::npos || id.front() == '/')
        throw ContentError("bad asset id '" + std::string(id) + "'");
}

// An object's name as the paths of its children and components show it: the start of a long one.
// Each path below the object holds it, so a name of megabytes, shown whole, made thousands of
// copies of itself while the scene loaded.
std::string describeAt(const json& desc) {
    constexpr std::size_t kLongestShown = 48;
    auto it = desc.find("name");
    // Empty for an object without a usable name: the path then shows no parentheses, and
    // buildObject() puts "prefab" in its place. A name of the wrong type is left for create() to
    // report.
    if (it == desc.end() || !it->is_string()) return {};
    const std::string& name = it->get_ref<const std::string&>();
    if (name.size() <= kLongestShown) return "(" + name + ")";
    std::size_t cut = kLongestShown;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character takes bytes
    // 47 and 48, the cut moves from 48 back to 47 and drops it whole. name[cut] exists because the
    // name is longer than 48 bytes here.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
        --cut;  // not inside a character
    return "(" + name.substr(0, cut) + "...)";
}

// The prefab object `base` with the keys of `over` laid over it.
json merge(json base, const json& over) {
    // Works on its own copy of the prefab, so the cached file stays as read. "prefab" is not taken
    // from `over`: at the top it names what `base` was made from, and a child matched by name
    // keeps the prefab that its counterpart in `base` names, if there is one.
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        if (key == "prefab") continue;
        if (key == "components" && base.contains("components") && it->is_array() &&
            base["components"].is_array()) {
            json& mine = base["components"];
            // Only the prefab's own components are laid over, each once; those the copy adds
            // after them are its own.
            const std::size_t own = mine.size();
            // Components pair up by class, in order. If the prefab has two of class "Sound" and
            // the copy lists three, the first goes over the first, the second over the second, and
            // the third is appended. Without `used`, all three would land on the first.
            std::vector<bool> used(own, false);
            for (const json& c : *it) {
                bool merged = false;
                for (std::size_t i = 0; i < own && c.is_object() && c.contains("class"); ++i) {
                    if (used[i] || !mine[i].is_object() || mine[i].value("class", json()) != c["class"])
                        continue;
                    // A field is replaced whole: an array or object given by the copy is not
                    // merged with the prefab's value.
                    for (auto f = c.begin(); f != c.end(); ++f) mine[i][f.key()] = f.value();
                    used[i] = merged = true;
                    break;
                }
                if (!merged) mine.push_back(c);
            }
        } else if (key == "children" && base.contains("children") && it->is_array() &&
                   base["children"].is_array()) {
            json& mine = base["children"];
            // Children pair up by name, with the first child of that name, and are merged
            // recursively. A child appended here is itself found by later entries of the same
            // name, unlike an appended component, which is left out of the matching.
            for (const json& c : *it) {
                bool merged = false;
                for (json& m : mine) {
                    if (c.is_object() && m.is_object() && c.contains("name") &&
                        m.value("name", json()) == c["name"]) {
                        m = merge(m, c);
                        merged = true;
                        break;
                    }
                }
                if (!merged) mine.push_back(c);
            }
        } else {
            // Other keys replace the prefab's value. This also takes "components" and "children"
            // when the prefab lacks them or when either side is not an array; create() reports the
            // wrong type afterwards.
            base[key] = *it;
        }
    }
    return base;
}

// A prefab of the game, copied by Scene::instantiate.
class PrefabTemplate final : public Template {
  public:
    // The template owns its JSON but refers to the Content, which therefore has to outlive it.
    PrefabTemplate(Content& content, OwnedJson desc, std::string file)
        : content_(content), desc_(std::move(desc)), file_(std::move(file)) {}
    // Each copy is built from the JSON anew, not cloned from an earlier one, so its "./"
    // references lead to its own objects.
    SceneObject& build(Scene& scene) const override { return content_.buildObject(scene, *desc_, file_); }

  private:
    Content& content_;
    OwnedJson desc_;
    std::string file_;
};

}  // namespace

// Marks the prefab `id` as being expanded for as long as it lives, refusing a prefab that is
// already being expanded further up (a cycle: it would nest without end) and expansions nested
// deeper than the budget.
class Content::PrefabExpansion {
  public:
    // Both checks come before push_back: when the constructor throws, the destructor does not run,
    // so the chain has to be unchanged at that point. The chain belongs to the Content, so a
    // prefab loaded while another Builder is at work sees the expansions around it.
    PrefabExpansion(Content& content, const std::string& id) : chain_(content.expanding_) {
        if (std::find(chain_.begin(), chain_.end(), id) != chain_.end())
            throw ContentError("prefab cycle: " + chainText(id));
        if (chain_.size() >= static_cast<std::size_t>(limits::kMaxPrefabNesting))
            throw ContentError("prefabs nest more than " + std::to_string(limits::kMaxPrefabNesting) +
                               " deep: " + chainText(id));
        chain_.push_back(id);
    }
    // Takes off the last entry without looking at its id, so expansions must end in the reverse
    // order of their start. Holding them as locals gives that order, also when an exception
    // unwinds them. A copy would pop twice, hence the deleted copy operations.
    ~PrefabExpansion() { chain_.pop_back(); }
    PrefabExpansion(const PrefabExpansion&) = delete;
    PrefabExpansion& operator=(const PrefabExpansion&) = delete;

  private:
    // "a -> b -> a": from the first expansion of `id` (or the start of the chain) to `id` again.
    std::string chainText(const std::string& id) const {
        // With the chain a, b, c and the id b this gives "b -> c -> b". When the nesting is too
        // deep, the id is not in the chain and the whole chain is shown.
        auto from = std::find(chain_.begin(), chain_.end(), id);
        if (from == chain_.end()) from = chain_.begin();
        std::string text;
        for (auto it = from; it != chain_.end(); ++it) text += *it + " -> ";
        return text + id;
    }

    std::vector<std::string>& chain_;
};

// Builds objects in two passes: every object and component first, then the fields, so that
// references may name objects that come later in the file.
class Content::Builder {
  public:
    // `prefabFile` tells whether the description comes from a prefab, where JsonField refuses "#"
    // references into the scene.
    Builder(Content& content, Scene& scene, std::string file, bool prefabFile)
        : content_(content), scene_(scene), file_(std::move(file)), prefabFile_(prefabFile) {}

    [[noreturn]] void fail(const std::string& path, const std::string& message) const {
        throw ContentError(file_ + ": " + path + ": " + message);
    }

    // Makes the object, then its components, then its children by recursion, so a parent exists
    // before what hangs below it. Component fields other than "enabled" wait for bindAll(). `path`
    // serves the messages; `localRoot` is the object that "." stands for, null at the top.
    SceneObject& create(const json& raw, SceneObject* parent, const std::string& path,
                        SceneObject* localRoot) {
        if (!raw.is_object()) fail(path, std::string("expected an object, found ") + typeName(raw));
        const json* desc = &raw;
        std::optional<PrefabExpansion> expanding;  // held while the prefab's own children are built
        if (auto it = raw.find("prefab"); it != raw.end()) {
            if (!it->is_string()) fail(path + ".prefab", "expected the prefab's id as a string");
            const std::string id = it->get<std::string>();
            expand(expanding, id, path + ".prefab");
            // merged_ owns the laid-over description because the queued components point into it
            // until bindAll() is done. The vector may grow during the recursion, but that moves
            // the handles and not the JSON they hold, so `desc` stays valid.
            merged_.push_back(makeOwnedJson(merge(prefabDesc(id, path), raw)));
            desc = merged_.back().get();
        }
        const bool instance = expanding.has_value();
        static const char* const kKeys[] = {"name",  "tag",    "active",     "position", "rotation",
                                            "scale", "prefab", "components", "children", "note"};
        // Checked after the merge, so a stray key in the prefab is found as well as one in the
        // copy. "note" is accepted and otherwise ignored.
        for (auto it = desc->begin(); it != desc->end(); ++it)
            if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
                fail(path, "unknown key '" + it.key() + "' of an object");

        ObjectDef def;
        def.parent = parent;
        def.name = stringAt(*desc, "name", path, "Object");
        def.tag = stringAt(*desc, "tag", path, "Untagged");
        def.active = boolAt(*desc, "active", path, true);
        if (desc->contains("position")) def.position = vec3(desc->at("position"), path + ".position");
        if (desc->contains("rotation"))
            def.rotation = fromEuler(vec3(desc->at("rotation"), path + ".rotation"));
        if (auto it = desc->find("scale"); it != desc->end())
            def.scale =
                it->is_number() ? Vec3(finiteNumber(*it, path + ".scale")) : vec3(*it, path + ".scale");
        // Before createObject(), so that a refused object is not added first.
        withinBudget(path);
        SceneObject& object = scene_.createObject(def);
        // A prefab copy starts a new local root, and so does an object at the top; others inherit
        // theirs. If plain object A has a child B copied from a prefab, and B has a plain child C,
        // then "." means A in A's components and B in those of both B and C.
        SceneObject* root = instance || !localRoot ? &object : localRoot;

        if (auto it = desc->find("components"); it != desc->end()) {
            if (!it->is_array()) fail(path + ".components", "expected an array");
            const auto objectPath = std::make_shared<const std::string>(path);
            for (std::size_t i = 0; i < it->size(); ++i) addComponent(object, (*it)[i], objectPath, i, root);
        }
        if (auto it = desc->find("children"); it != desc->end()) {
            if (!it->is_array()) fail(path + ".children", "expected an array");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& child = (*it)[i];
                create(child, &object, path + ".children[" + std::to_string(i) + "]" + describeAt(child),
                       root);
            }
        }
        return object;
    }

    void bindAll();

    Content& content_;
    Scene& scene_;
    std::string file_;
    bool prefabFile_;

  private:
    // One component whose fields are still to be read. `desc` is a bare pointer into the file's
    // JSON, the caller's description or merged_, so those must stay in place until bindAll() has
    // run.
    struct Pending {
        Component* component;
        const ClassInfo* info;
        const json* desc;
        std::shared_ptr<const std::string> objectPath;  // one copy for all of an object's components
        std::size_t index;
        SceneObject* localRoot;
        std::string path() const {
            return *objectPath + ".components[" + std::to_string(index) + "](" + info->name + ")";
        }
    };

    // The prefab `id` with the keys of its bases laid over one another; `id` itself is already
    // being expanded by the caller.
    const json& prefabDesc(const std::string& id, const std::string& path) {
        // With prefab a based on b and b based on c, this starts from c, lays b over it and then
        // a, so the nearest file wins. The result refers to a cached file or to an entry of
        // merged_, both of which stay in place while the Builder works.
        const std::string file = "prefabs/" + id + ".json";
        const json* desc;
        try {
            checkAssetId(id);
            desc = &content_.readJson(file);
        } catch (const ContentError& e) {
            fail(path + ".prefab", e.what());
        }
        if (auto it = desc->find("prefab"); it != desc->end() && it->is_string()) {
            const std::string base = it->get<std::string>();
            // Held just while the bases are being read, which is enough to catch bases that lead
            // back to a prefab already in the chain. The expansion in create() lasts longer
            // because it also covers the children.
            std::optional<PrefabExpansion> expanding;
            expand(expanding, base, path + ".prefab");
            merged_.push_back(makeOwnedJson(merge(prefabDesc(base, path), *desc)));
            return *merged_.back();
        }
        return *desc;
    }

    void expand(std::optional<PrefabExpansion>& expansion, const std::string& id, const std::string& path) {
        try {
            expansion.emplace(content_, id);
        } catch (const ContentError& e) {
            fail(path, e.what());
        }
    }

    // Refuses one more object or component once the scene holds as many as the budget allows.
    void withinBudget(const std::string& path) const {
        // The counts come from the scene and not from this Builder, so objects already there, such
        // as earlier prefab copies, use up the budget too. Both limits are checked for either kind
        // of addition: a scene full of components takes no more objects.
        if (scene_.objects().size() >= limits::kMaxObjectsPerScene)
            fail(path, "the scene would hold more than " + std::to_string(limits::kMaxObjectsPerScene) +
                           " objects");
        if (scene_.componentCount() >= limits::kMaxComponentsPerScene)
            fail(path, "the scene would hold more than " + std::to_string(limits::kMaxComponentsPerScene) +
                           " components");
    }

    void addComponent(SceneObject& object, const json& desc,
                      const std::shared_ptr<const std::string>& objectPath, std::size_t index,
                      SceneObject* root) {
        const std::string path = *objectPath + ".components[" + std::to_string(index) + "]";
        if (!desc.is_object()) fail(path, "expected an object with a \"class\"");
        auto cls = desc.find("class");
        if (cls == desc.end() || !cls->is_string()) fail(path, "a component needs \"class\": \"Name\"");
        const ClassInfo* info = content_.engine().classes().find(cls->get<std::string>());
        if (!info) fail(path + ".class", "unknown class '" + cls->get<std::string>() + "'");
        withinBudget(path);
        Component& component = info->create(object);
        // The switch is set at once, with true as the default, which is why bindAll() skips
        // "enabled" among the fields.
        component.setEnabled(boolAt(desc, "enabled", path, true));
        pending_.push_back({&component, info, &desc, objectPath, index, root});
    }

    std::string stringAt(const json& o, const char* key, const std::string& path,
                         const char* fallback) const {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_string())
            fail(path + "." + key, std::string("expected a string, found ") + typeName(*it));
        return it->get<std::string>();
    }
    bool boolAt(const json& o, const char* key, const std::string& path, bool fallback) const {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_boolean())
            fail(path + "." + key, std::string("expected true or false, found ") + typeName(*it));
        return it->get<bool>();
    }

  public:
    // The caller has made sure that `v` is a number; for another type get() would throw the
    // library's own error, without a path.
    float finiteNumber(const json& v, const std::string& path) const {
        const float f = v.get<float>();
        if (!std::isfinite(f)) fail(path, "expected a finite number");
        return f;
    }
    Vec3 vec3(const json& v, const std::string& path) const {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            fail(path, "expected [x, y, z]");
        Vec3 r{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z))
            fail(path, "expected finite numbers");
        return r;
    }

  private:
    std::vector<Pending> pending_;
    std::vector<OwnedJson> merged_;
};

namespace {

// One value of a component's field in a content file.
class JsonField final : public FieldSource {
  public:
    // Holds the Builder and the JSON by reference, so it is meant for the span of one field's
    // reading. bindAll() makes a new one for each field.
    JsonField(Content::Builder& builder, const json& value, std::string path, SceneObject* localRoot)
        : b_(builder), v_(value), path_(std::move(path)), localRoot_(localRoot) {}

    bool readBool() override {
        if (!v_.is_boolean()) fail(std::string("expected true or false, found ") + typeName(v_));
        return v_.get<bool>();
    }
    int readInt() override {
        if (!v_.is_number_integer()) fail(std::string("expected a whole number, found ") + typeName(v_));
        // Past INT64_MAX the value is held unsigned, and reading it signed would wrap it.
        if (v_.is_number_unsigned() && v_.get<std::uint64_t>() > INT32_MAX)
            fail("the number is out of range");
        // What is left to refuse here is the negative side: 3000000000 is held unsigned and has
        // failed above, while -3000000000 is held signed and fails below.
        const auto n = v_.get<std::int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) fail("the number is out of range");
        return static_cast<int>(n);
    }
    float readFloat() override {
        if (!v_.is_number()) fail(std::string("expected a number, found ") + typeName(v_));
        const float f = v_.get<float>();
        if (!std::isfinite(f)) fail("expected a finite number");
        return f;
    }
    std::string readString() override {
        if (!v_.is_string()) fail(std::string("expected a string, found ") + typeName(v_));
        return v_.get<std::string>();
    }
    Vec3 readVec3() override { return b_.vec3(v_, path_); }
    Vec2 readVec2() override {
        if (!v_.is_array() || v_.size() != 2 || !v_[0].is_number() || !v_[1].is_number())
            fail("expected [x, y]");
        const Vec2 r{v_[0].get<float>(), v_[1].get<float>()};
        if (!std::isfinite(r.x) || !std::isfinite(r.y)) fail("expected finite numbers");
        return r;
    }

    SceneObject* readObject() override {
        // An explicit null means no object. A text that names nothing is a fault instead, so a
        // misspelt reference does not pass for an empty one.
        if (v_.is_null()) return nullptr;
        return resolve(readString());
    }

    std::shared_ptr<Asset> readAsset(std::string_view kind) override {
        if (v_.is_null()) return nullptr;
        const std::string s = readString();
        const auto colon = s.find(':');
        if (colon == std::string::npos || std::string_view(s).substr(0, colon) != kind)
            fail("expected \"" + std::string(kind) + ":<id>\", found \"" + s + "\"");
        try {
            // This may load another prefab in the middle of binding. That runs its own Builder on
            // a scratch scene, so the queue being worked through here is not touched.
            return b_.content_.asset(kind, s.substr(colon + 1));
        } catch (const ContentError& e) {
            fail(e.what());
        }
    }

    HandlerRef readHandler() override {
        const std::string s = readString();
        // Both separators are sought from the end, so object names may contain colons and dots. In
        // "#Door:Gate.Open" the colon is at 5 and the dot at 10, which gives "#Door", "Gate" and
        // "Open". In "#v1.2:Open" the dot comes before the colon, and the text is refused.
        const auto colon = s.rfind(':');
        const auto dot = s.rfind('.');
        if (colon == std::string::npos || dot == std::string::npos || dot < colon)
            fail("expected \"#Object:Class.Method\", found \"" + s + "\"");
        SceneObject* target = resolve(s.substr(0, colon));
        HandlerRef h{Ref<SceneObject>(*target), s.substr(colon + 1, dot - colon - 1), s.substr(dot + 1)};
        const ClassInfo* info = b_.content_.engine().classes().find(h.className);
        if (!info) fail("unknown class '" + h.className + "' in \"" + s + "\"");
        // The target's components exist by now even if it stands later in the file, because
        // bindAll() runs after the objects have been created. A handler that is not there thus
        // fails the load and not a later call.
        if (!target->getByClassName(h.className)) fail(target->describe() + " has no " + h.className);
        if (!info->handler(h.method)) fail(h.className + " has no handler '" + h.method + "'");
        return h;
    }

    std::size_t arraySize() override {
        if (!v_.is_array()) fail(std::string("expected an array, found ") + typeName(v_));
        return v_.size();
    }
    FieldSource& element(std::size_t i) override {
        // child_ holds one child at a time: the reference returned is good until the next
        // element() or member() on this same source. Finish reading one entry before stepping to
        // the next.
        child_ = std::make_unique<JsonField>(b_, v_.at(i), path_ + "[" + std::to_string(i) + "]", localRoot_);
        return *child_;
    }
    std::vector<std::string> memberNames() override {
        if (!v_.is_object()) fail(std::string("expected an object, found ") + typeName(v_));
        std::vector<std::string> names;
        // The library keeps an object's members sorted by key, so the names come in that order and
        // not in the file's.
        for (const auto& [key, value] : v_.items()) names.push_back(key);
        return names;
    }
    FieldSource& member(std::string_view name) override {
        const std::string key(name);
        if (!v_.is_object() || !v_.contains(key)) fail("expected a member \"" + key + "\"");
        child_ = std::make_unique<JsonField>(b_, v_.at(key), path_ + "." + key, localRoot_);
        return *child_;
    }
    [[noreturn]] void fail(const std::string& message) override { b_.fail(path_, message); }

  private:
    SceneObject* resolve(const std::string& ref) {
        // A "#" path is looked up by the scene, while "." and "./" start at the local root. Since
        // names are resolved during binding, a reference may point to an object created after the
        // one that holds it.
        SceneObject* found = nullptr;
        if (ref.starts_with("#")) {
            if (b_.prefabFile_)
                fail("a prefab names only its own objects (\"./Child\"); set \"" + ref +
                     "\" on the scene's copy");
            found = b_.scene_.findPath(std::string_view(ref).substr(1));
        } else if (ref == ".") {
            found = localRoot_;
        } else if (ref.starts_with("./")) {
            found = localRoot_ ? findBelow(*localRoot_, std::string_view(ref).substr(2)) : nullptr;
        } else {
            fail("expected an object path \"#Top/Child\" or \"./Child\", found \"" + ref + "\"");
        }
        if (!found) fail("\"" + ref + "\" names no object");
        return found;
    }
    static SceneObject* findBelow(SceneObject& root, std::string_view path) {
        SceneObject* current = &root;
        // Goes down one name per turn: "Arm/Hand" finds the child "Arm", then "Hand" below it. An
        // empty path gives the root itself. The first child with a matching name is taken with no
        // way back, so a "Hand" under a second "Arm" is not found.
        while (current && !path.empty()) {
            const auto slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            SceneObject* next = nullptr;
            for (SceneObject* c : current->children())
                if (c->name() == part) {
                    next = c;
                    break;
                }
            current = next;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return current;
    }

    Content::Builder& b_;
    const json& v_;
    std::string path_;
    SceneObject* localRoot_;
    std::unique_ptr<JsonField> child_;
};

}  // namespace

// Call once, after the last create(): fields may refer to any object or component of the build,
// and these have to exist first. Components are bound in the order of their creation.
void Content::Builder::bindAll() {
    for (const Pending& p : pending_) {
        const std::string path = p.path();
        for (auto it = p.desc->begin(); it != p.desc->end(); ++it) {
            const std::string& key = it.key();
            if (key == "class" || key == "enabled" || key == "note") continue;
            // Looked up by the component's class, so a misspelt field stops the load and is not
            // silently passed over.
            const FieldInfo* field = p.info->field(key);
            if (!field) fail(path, "unknown field '" + key + "' of " + p.info->name);
            JsonField source(*this, it.value(), path + "." + key, p.localRoot);
            try {
                field->read(*p.component, source);
            } catch (const std::logic_error& e) {
                // A setter that refuses the value (a negative size, an unknown shape name).
                fail(path + "." + key, e.what());
            }
        }
    }
}

Content::Content(Engine& engine, std::filesystem::path root, std::shared_ptr<ParsedFiles> parsed)
    : engine_(engine), root_(std::move(root)), parsed_(std::move(parsed)) {
    // Prefabs go through the same loader table as other kinds, so asset() caches them and a
    // "prefab:<id>" text in a field finds them.
    addAssetKind("prefab", [](Content& content, const std::string& id) -> std::shared_ptr<Asset> {
        const std::string file = "prefabs/" + id + ".json";
        const PrefabExpansion expanding(content, id);  // fields of the prefab that name it again are a cycle
        OwnedJson desc = makeOwnedJson(json(content.readJson(file)));
        // Build it once into a scratch scene, so a broken prefab fails the scene that names it
        // instead of failing later, in the middle of a game.
        Scene scratch(content.engine(), -2, "prefab check");
        // The Builder points into *desc until this call returns, so the JSON may be moved into the
        // template only afterwards. If the build throws, no template is made and asset() caches
        // nothing.
        content.buildObject(scratch, *desc, file);
        return std::make_shared<PrefabTemplate>(content, std::move(desc), file);
    });
}

Content::~Content() = default;

void Content::addAssetKind(std::string kind, AssetLoader loader) {
    // Registering a kind again replaces its loader; assets already loaded stay in assets_ and are
    // still returned from there.
    loaders_[std::move(kind)] = std::move(loader);
}

std::shared_ptr<Asset> Content::asset(std::string_view kind, std::string_view id) {
    std::string key = std::string(kind) + ":" + std::string(id);
    // Asking twice for "prefab:door" returns the same shared asset. The id needs no check on this
    // path, because an entry is stored after its id has passed.
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    auto loader = loaders_.find(std::string(kind));
    if (loader == loaders_.end()) throw ContentError("no asset kind '" + std::string(kind) + "'");
    checkAssetId(id);
    // The loader may call asset() again for whatever it depends on. This asset is not in the cache
    // until the loader returns, so one that leads back to itself would be loaded again and again;
    // for prefabs PrefabExpansion stops that. A failed load is not stored, and the next request
    // tries anew.
    std::shared_ptr<Asset> made = loader->second(*this, std::string(id));
    if (!made) throw ContentError("no " + key);
    made->id = key;
    assets_[key] = made;
    return made;
}

const json& Content::readJson(const std::string& relativePath) {
    if (auto it = files_.find(relativePath); it != files_.end()) return *it->second;
    // The reference points at the JSON owned by the entry in files_, so it survives later
    // insertions. The key is the path as given.
    return *files_.emplace(relativePath, readJsonOnce(relativePath)).first->second;
}

std::shared_ptr<const json> Content::readJsonOnce(const std::string& relativePath) {
    // Uses a tree that readJson() has kept, but does not add one to files_: the caller's pointer
    // decides how long it lives.
    if (auto it = files_.find(relativePath); it != files_.end()) return it->second;
    const std::filesystem::path path = std::filesystem::path(relativePath).is_absolute()
                                           ? std::filesystem::path(relativePath)
                                           : root_ / relativePath;
    std::string text = readContentFile(path);
    // The text is read from disk before parsed_ is asked, since find() takes it along with the
    // path.
    std::shared_ptr<const json> tree = parsed_ ? parsed_->find(path.string(), text) : nullptr;
    if (!tree) {
        // The quick reader takes the game's own files; whatever it leaves goes through the depth
        // check and the library's parser, which say what is wrong with it.
        OwnedJson parsed = readJsonText(text, limits::kMaxJsonDepth);
        try {
            // Runs before the library's parser, so a file nested too deeply gets this message and
            // is not parsed further. The catch below gives the library's own errors the file's
            // path.
            if (!parsed && nestsDeeperThan(text, limits::kMaxJsonDepth))
                throw ContentError(path.string() + ": nested more than " +
                                   std::to_string(limits::kMaxJsonDepth) + " levels deep");
            if (!parsed) parsed = makeOwnedJson(parseJson(text));
        } catch (const nlohmann::json::exception& e) {
            throw ContentError(path.string() + ": " + e.what());
        }
        tree = std::move(parsed);
        // `text` is moved away here, so this has to stay the last use of it.
        if (parsed_) parsed_->keep(path.string(), std::move(text), tree);
    }
    return tree;
}

int Content::sceneCount() {
    const auto& build = readJson("build.json");
    auto it = build.find("scenes");
    if (it == build.end() || !it->is_array())
        throw ContentError((root_ / "build.json").string() + ": scenes: expected an array of scene files");
    return static_cast<int>(it->size());
}

std::string Content::sceneFile(int index) {
    const int count = sceneCount();
    if (index < 0 || index >= count)
        throw ContentError("scene " + std::to_string(index) + " is not in the build list (0 to " +
                           std::to_string(count - 1) + ")");
    // operator[] on a const JSON does not check that the key or index exists. sceneCount() has
    // already made sure that "scenes" is an array, and the range test above that it holds this
    // index.
    const auto& entry = readJson("build.json")["scenes"][static_cast<std::size_t>(index)];
    if (!entry.is_string())
        throw ContentError((root_ / "build.json").string() + ": scenes[" + std::to_string(index) +
                           "]: expected a file name");
    return entry.get<std::string>();
}

std::unique_ptr<Scene> Content::loadScene(int index) {
    return loadSceneFile(sceneFile(index), index);
}

std::unique_ptr<Scene> Content::loadSceneFile(const std::string& file, int buildIndex) {
    const auto& desc = readJson(file);
    const std::string shown = std::filesystem::path(file).is_absolute() ? file : (root_ / file).string();
    if (!desc.is_object()) throw ContentError(shown + ": expected {\"name\": ..., \"objects\": [...]}");
    auto name = desc.find("name");
    if (name != desc.end() && !name->is_string())
        throw ContentError(shown + ": name: expected a string, found " + typeName(*name));
    // A scene without a name takes that of its file: "scenes/forest.json" becomes "forest". The
    // unique_ptr destroys the half-built scene if anything below throws.
    auto scene = std::make_unique<Scene>(
        engine_, buildIndex,
        name != desc.end() ? name->get<std::string>() : std::filesystem::path(file).stem().string());
    Builder builder(*this, *scene, shown, false);
    auto objects = desc.find("objects");
    if (objects == desc.end() || !objects->is_array())
        builder.fail("objects", "expected an array of objects");
    // Top objects have neither parent nor local root, so each becomes its own root. All of them
    // are created before bindAll(), which lets the first refer to the last.
    for (std::size_t i = 0; i < objects->size(); ++i)
        builder.create((*objects)[i], nullptr,
                       "objects[" + std::to_string(i) + "]" + describeAt((*objects)[i]), nullptr);
    builder.bindAll();
    return scene;
}

SceneSource Content::sceneSource() {
    // The function captures `this`, so the Content has to outlive it. Standard exceptions end here
    // as a null scene with `error` set; a ContentError's text is passed on as it is, and others
    // get a prefix.
    return [this](Engine&, int index, std::string& error) -> std::unique_ptr<Scene> {
        try {
            return loadScene(index);
        } catch (const ContentError& e) {
            error = e.what();
        } catch (const std::exception& e) {
            error = std::string("content could not be read: ") + e.what();
        }
        return nullptr;
    };
}

SceneObject& Content::buildObject(Scene& scene, const nlohmann::json& desc, const std::string& file) {
    // `desc` has to live until this returns, as the Builder keeps pointers into it. If it is
    // itself based on another prefab, create() resolves that just as for an object of a scene. The
    // root's path is its name in parentheses, so a child is reported as
    // "(Door).children[0](Handle)".
    Builder builder(*this, scene, (root_ / file).string(), true);
    SceneObject& root =
        builder.create(desc, nullptr, describeAt(desc).empty() ? "prefab" : describeAt(desc), nullptr);
    builder.bindAll();
    return root;
}

}  // namespace prowl
