#pragma once
// The working memory of an AI: named items, each holding an object reference, a bool or a float.
// Setting an item creates it or overwrites it, whatever it held before. Reading is typed: an item
// never set, or holding a value of another kind, reads as an empty reference, false or 0.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

namespace prowl {

class WorkingMemory {
  public:
    void setObject(std::string_view name, Ref<SceneObject> value) { set(name, value); }
    void setBool(std::string_view name, bool value) { set(name, value); }
    // Throws std::invalid_argument for a value that is not finite.
    void setFloat(std::string_view name, float value);

    Ref<SceneObject> getObject(std::string_view name) const { return read<Ref<SceneObject>>(name); }
    bool getBool(std::string_view name) const { return read<bool>(name); }
    float getFloat(std::string_view name) const { return read<float>(name); }
    // Whether the item has been set at all.
    bool has(std::string_view name) const { return find(name) != nullptr; }

  private:
    using Value = std::variant<Ref<SceneObject>, bool, float>;
    struct Item {
        std::string name;
        Value value;
    };

    void set(std::string_view name, Value value);
    const Value* find(std::string_view name) const;
    template <class T>
    T read(std::string_view name) const {
        const Value* v = find(name);
        const T* typed = v ? std::get_if<T>(v) : nullptr;
        return typed ? *typed : T{};
    }

    // A prey's AI holds a handful of items: a short list beats a map.
    std::vector<Item> items_;
};

}  // namespace prowl
