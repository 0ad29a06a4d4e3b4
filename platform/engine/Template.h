#pragma once
// Templates of objects (prefabs) that the scene copies at a position and rotation.

#include <memory>
#include <string>

#include "platform/engine/Asset.h"

namespace prowl {

class Scene;
class SceneObject;

class Template : public Asset {
  public:
    static constexpr std::string_view kAssetKind = "prefab";
    // Builds a new top-level object tree in `scene` with its components and fields bound. The
    // engine runs the creation steps afterwards (Scene::instantiate).
    virtual SceneObject& build(Scene& scene) const = 0;
};

}  // namespace prowl
