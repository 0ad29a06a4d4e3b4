#pragma once
// Components live on scene objects. Every component has an enabled flag and the name of its class
// as content binds it. Behaviours (Behaviour.h) are the components the engine calls at fixed steps.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Handle.h"

namespace prowl {

class SceneObject;
class Scene;
class Engine;

class Component : public Entity {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The object the component is on. A component exists only on an object (SceneObject::add);
    // one made on its own has none, and using it as a component is a fault of the code.
    SceneObject& object() const {
        assert(object_ && "a component is used once it is on an object");
        return *object_;
    }
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        if (enabled_ != enabled) ++switches_;
        enabled_ = enabled;
    }
    // A count that moves whenever a component is switched on or off or put on an object, in any
    // scene: a system that keeps what it found among an object's components keeps it while the
    // count and the scene's revision stay.
    static std::uint64_t switches() { return switches_; }
    // Enabled and on an object that is active in the hierarchy (SceneObject.h has it inline: the
    // frame loop asks it of every component it steps).
    inline bool activeAndEnabled() const;

    // The class name content binds to ("GamePlay", "Panel").
    std::string_view className() const { return className_; }
    // The componentType of the component's own class, set when it is added to its object.
    std::size_t classType() const { return classType_; }
    std::string describe() const override;

  private:
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    std::string_view className_;
    std::size_t classType_ = 0;
    bool enabled_ = true;
    inline static std::uint64_t switches_ = 0;
};

}  // namespace prowl
