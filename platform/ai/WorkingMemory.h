#pragma once
// The working memory of an AI: named items, each holding an object reference, a bool or a float.
// Setting an item creates it or overwrites it, whatever it held before. Reading is typed: an item
// never set, or holding a value of another kind, reads as an empty reference, false or 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

namespace prowl {

class WorkingMemory {
  public:
    // Where an item was found last, for an AI that reads and writes the same items every step:
    // while the memory holds the same items as then (items are only ever added), the item is
    // read there without a look at the names. A place of one memory fits the copies of it.
    struct Place {
        std::uint64_t layout = ~std::uint64_t{0};  // none yet
        std::uint32_t index = 0;
    };

    void setObject(std::string_view name, Ref<SceneObject> value) { set(name, value); }
    void setBool(std::string_view name, bool value) { set(name, value); }
    // Throws std::invalid_argument for a value that is not finite.
    void setFloat(std::string_view name, float value);

    Ref<SceneObject> getObject(std::string_view name) const { return read<Ref<SceneObject>>(name); }
    bool getBool(std::string_view name) const { return read<bool>(name); }
    float getFloat(std::string_view name) const { return read<float>(name); }
    // Whether the item has been set at all.
    bool has(std::string_view name) const { return find(name) != nullptr; }

    // The same, through a place kept by the caller for that name.
    void setBool(std::string_view name, bool value, Place& place) { set(name, value, place); }
    Ref<SceneObject> getObject(std::string_view name, Place& place) const {
        return read<Ref<SceneObject>>(name, place);
    }
    bool getBool(std::string_view name, Place& place) const { return read<bool>(name, place); }

  private:
    using Value = std::variant<Ref<SceneObject>, bool, float>;
    struct Item {
        std::string name;
        Value value;
    };

    void set(std::string_view name, Value value);
    void set(std::string_view name, Value value, Place& place);
    const Value* find(std::string_view name) const;
    // find, through `place`, which it updates when the memory's items have changed.
    const Value* find(std::string_view name, Place& place) const {
        if (place.layout == layout_) return &items_[place.index].value;
        return findAndPlace(name, place);
    }
    const Value* findAndPlace(std::string_view name, Place& place) const;
    template <class T>
    static T typed(const Value* v) {
        const T* t = v ? std::get_if<T>(v) : nullptr;
        return t ? *t : T{};
    }
    template <class T>
    T read(std::string_view name) const {
        return typed<T>(find(name));
    }
    template <class T>
    T read(std::string_view name, Place& place) const {
        return typed<T>(find(name, place));
    }

    // A prey's AI holds a handful of items: a short list beats a map.
    std::vector<Item> items_;
    // Which items the memory holds, in their order: a new number with each item added, drawn
    // from one count, so two memories share one only as copies of each other.
    std::uint64_t layout_ = 0;
};

}  // namespace prowl
