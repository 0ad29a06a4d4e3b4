#pragma once
// Classes by name, for content and for buttons. Each component class registers its factory, the
// fields content may set (by their exact names) and its public handlers (no arguments, no result).
// Content reads field values through a FieldSource, so the engine knows nothing of the file format.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/HandlerRef.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace prowl {

// One field's value in content. Every read either returns a value or calls fail(), which throws
// the content error naming the file and the path of the value.
class FieldSource {
  public:
    virtual ~FieldSource() = default;
    virtual bool readBool() = 0;
    virtual int readInt() = 0;
    virtual float readFloat() = 0;
    virtual std::string readString() = 0;
    virtual Vec3 readVec3() = 0;
    virtual Vec2 readVec2() = 0;
    // The object a "#Path/To/Object" names; nullptr for null.
    virtual SceneObject* readObject() = 0;
    // The asset a "kind:id" names, of the kind expected; nullptr for null.
    virtual std::shared_ptr<Asset> readAsset(std::string_view kind) = 0;
    // A handler binding "#Path/To/Object:Class.Method", checked against the registry.
    virtual HandlerRef readHandler() = 0;
    virtual std::size_t arraySize() = 0;
    virtual FieldSource& element(std::size_t i) = 0;
    // The names of an object value's members, for a value made of named parts.
    virtual std::vector<std::string> memberNames() = 0;
    // One member of an object value; the reference lasts until the next element or member call.
    virtual FieldSource& member(std::string_view name) = 0;
    [[noreturn]] virtual void fail(const std::string& message) = 0;
};

// Reading each kind of field. Component references find the first component of the class on the
// named object.
inline void readField(FieldSource& s, bool& v) {
    v = s.readBool();
}
inline void readField(FieldSource& s, int& v) {
    v = s.readInt();
}
inline void readField(FieldSource& s, float& v) {
    v = s.readFloat();
}
inline void readField(FieldSource& s, std::string& v) {
    v = s.readString();
}
inline void readField(FieldSource& s, Vec3& v) {
    v = s.readVec3();
}
inline void readField(FieldSource& s, Vec2& v) {
    v = s.readVec2();
}
inline void readField(FieldSource& s, HandlerRef& v) {
    v = s.readHandler();
}

template <class T>
void readField(FieldSource& s, Ref<T>& v) {
    SceneObject* object = s.readObject();
    if (!object) {
        v = Ref<T>();
        return;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
        v = Ref<T>(*object);
    } else {
        T* component = object->get<T>();
        if (!component) s.fail(object->describe() + " has no " + std::string(T::kClassName));
        v = Ref<T>(*component);
    }
}

template <class T>
void readField(FieldSource& s, AssetRef<T>& v) {
    auto asset = s.readAsset(T::kAssetKind);
    if (!asset) {
        v = AssetRef<T>();
        return;
    }
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) s.fail(asset->id + " is not a " + std::string(T::kAssetKind));
    v = AssetRef<T>(std::move(typed));
}

template <class E>
void readField(FieldSource& s, List<E>& v) {
    v.clear();
    const std::size_t n = s.arraySize();
    for (std::size_t i = 0; i < n; ++i) {
        E e;
        readField(s.element(i), e);
        v.push_back(std::move(e));
    }
}

template <class E>
void readField(FieldSource& s, std::vector<E>& v) {
    v.clear();
    const std::size_t n = s.arraySize();
    for (std::size_t i = 0; i < n; ++i) readField(s.element(i), v.emplace_back());
}

// Labels bound fields so a MissingReference names the field.
template <class T>
void labelField(T&, const std::string&) {}
template <class T>
void labelField(Ref<T>& v, const std::string& label) {
    v.setLabel(label);
}
template <class T>
void labelField(AssetRef<T>& v, const std::string& label) {
    v.setLabel(label);
}
template <class E>
void labelField(List<E>& v, const std::string& label) {
    v.setLabel(label);
}

struct FieldInfo {
    std::string name;
    std::function<void(Component&, FieldSource&)> read;
};

struct HandlerInfo {
    std::string name;
    std::function<void(Component&)> call;
};

struct ClassInfo {
    std::string name;
    std::function<Component&(SceneObject&)> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;

    const FieldInfo* field(std::string_view fieldName) const;
    const HandlerInfo* handler(std::string_view handlerName) const;
};

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A field content may set, bound to a member of T.
    template <class M>
    ClassBuilder& field(std::string name, M T::*member) {
        std::string label = std::string(T::kClassName) + "." + name;
        info_.fields.push_back({std::move(name), [member, label](Component& c, FieldSource& s) {
                                    auto& value = static_cast<T&>(c).*member;
                                    readField(s, value);
                                    labelField(value, label);
                                }});
        return *this;
    }
    // A field content sets through a setter of T (for values the class keeps in range).
    template <class V>
    ClassBuilder& setter(std::string name, void (T::*set)(V)) {
        info_.fields.push_back({std::move(name), [set](Component& c, FieldSource& s) {
                                    std::decay_t<V> value{};
                                    readField(s, value);
                                    (static_cast<T&>(c).*set)(value);
                                }});
        return *this;
    }
    // A public handler buttons and joystick events may call by name.
    ClassBuilder& handler(std::string name, void (T::*method)()) {
        info_.handlers.push_back(
            {std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }

  private:
    ClassInfo& info_;
};

class ClassRegistry {
  public:
    // Registers T under T::kClassName; T must be default-constructible. Fields and handlers are
    // added through the returned builder.
    template <class T>
    ClassBuilder<T> add() {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::string(T::kClassName);
        info->create = [](SceneObject& o) -> Component& { return o.add<T>(); };
        ClassInfo& ref = *info;
        classes_.push_back(std::move(info));
        return ClassBuilder<T>(ref);
    }
    const ClassInfo* find(std::string_view name) const;
    const std::vector<std::unique_ptr<ClassInfo>>& all() const { return classes_; }

  private:
    std::vector<std::unique_ptr<ClassInfo>> classes_;
};

}  // namespace prowl
