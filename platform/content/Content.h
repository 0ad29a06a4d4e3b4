#pragma once
// Content: scene and prefab files (JSON under content/) turned into live objects.
//
// A scene file:   {"name": "Savanna", "objects": [object, ...]}
// An object:      {"name": "Lion", "tag": "Player", "active": true,
//                  "position": [x, y, z], "rotation": [pitch, heading, roll], "scale": s or [x, y, z],
//                  "prefab": "lion/lion",             (optional: start from a prefab, then override)
//                  "components": [{"class": "LionControl", "enabled": true, "<field>": value, ...}],
//                  "children": [object, ...]}
// Field values:   numbers, booleans, strings, [x, y, z], arrays of values,
//                 "#Top/Child" an object of the scene, "." or "./Child" an object of this prefab,
//                 "kind:id" an asset ("clip:lion/bite", "texture:lion/skin2", "prefab:prey/sheep_limp"),
//                 "#Object:Class.Method" (or "./Object:Class.Method") a handler binding.
// A prefab file is one object. A scene's object with "prefab" merges its keys over the prefab's:
// components are matched by class, in order, and their fields replaced; other keys replace.
// The build list content/build.json names the scene file of each index: {"scenes": ["scenes/menu.json",
// ...]}.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/OwnedJson.h"
#include "platform/content/ParsedFiles.h"
#include "platform/engine/Engine.h"

namespace prowl {

class Content;

// Makes the asset `id` of one kind; throws ContentError when it cannot.
using AssetLoader = std::function<std::shared_ptr<Asset>(Content& content, const std::string& id)>;

class Content {
  public:
    // `root` is the content folder. Prefabs ("prefab:") load without registration. With `parsed`,
    // files whose bytes it has parsed before are not parsed again (see ParsedFiles).
    Content(Engine& engine, std::filesystem::path root, std::shared_ptr<ParsedFiles> parsed = nullptr);
    ~Content();

    Engine& engine() const { return engine_; }
    const std::filesystem::path& root() const { return root_; }

    void addAssetKind(std::string kind, AssetLoader loader);
    // The asset "kind:id", loaded once and shared; throws ContentError.
    std::shared_ptr<Asset> asset(std::string_view kind, std::string_view id);
    template <class T>
    std::shared_ptr<T> asset(std::string_view id) {
        return std::dynamic_pointer_cast<T>(asset(T::kAssetKind, id));
    }
    // The parsed JSON of a file under the content folder, read once and kept for the Content's
    // life (scenes and prefabs, which every load of a scene reads again); throws ContentError.
    const nlohmann::json& readJson(const std::string& relativePath);
    // The same, parsed now and not kept: for the file of an asset, which is made once and cached,
    // so its tree is needed only while it is made. Throws ContentError.
    std::shared_ptr<const nlohmann::json> readJsonOnce(const std::string& relativePath);

    // Number of scenes in the build list.
    int sceneCount();
    // The scene file of build index `index`.
    std::string sceneFile(int index);
    // Builds scene `index` of the build list; throws ContentError.
    std::unique_ptr<Scene> loadScene(int index);
    // Builds a scene from a file path (absolute or under the content folder); throws ContentError.
    std::unique_ptr<Scene> loadSceneFile(const std::string& path, int buildIndex);
    // The engine's scene source over the build list: errors become the engine's load error.
    SceneSource sceneSource();

    // Builds one object tree (a prefab's JSON) into `scene`; used by prefab templates.
    SceneObject& buildObject(Scene& scene, const nlohmann::json& desc, const std::string& file);

    class Builder;          // private to Content.cpp
    class PrefabExpansion;  // private to Content.cpp

  private:
    Engine& engine_;
    std::filesystem::path root_;
    std::unordered_map<std::string, AssetLoader> loaders_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> assets_;
    std::shared_ptr<ParsedFiles> parsed_;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> files_;
    std::vector<std::string> expanding_;  // ids of the prefabs being expanded, outermost first
};

}  // namespace prowl
