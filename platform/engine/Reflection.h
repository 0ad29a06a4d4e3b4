#pragma once
// Classes by name, for content and for buttons. Each component class registers its factory, the
// fields content may set (by their exact names) and its public handlers (no arguments, no result).
// Content reads field values through a FieldSource, so the engine knows nothing of the file format.

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

// Where a reference at `where` sits in a field's value: "" when it is the value itself, "[2]" for
// an entry of a list (deeper for lists of lists), nothing when it is not in the value. How the
// engine names the field of an empty reference in its fault line.
template <class V>
std::optional<std::string> locateIn(const V& value, const void* where);
template <class E>
std::optional<std::string> locateIn(const List<E>& list, const void* where);
template <class E>
std::optional<std::string> locateIn(const std::vector<E>& list, const void* where);

template <class Items>
std::optional<std::string> locateInEntries(const Items& items, const void* where) {
    std::size_t i = 0;
    for (const auto& item : items) {
        if (auto inner = locateIn(item, where)) {
            // Appended piece by piece: gcc 12 warns of an overlap in "[" + a temporary string.
            std::string at(1, '[');
            at += std::to_string(i);
            at += ']';
            at += *inner;
            return at;
        }
        ++i;
    }
    return std::nullopt;
}
template <class V>
std::optional<std::string> locateIn(const V& value, const void* where) {
    if (static_cast<const void*>(&value) == where) return std::string();
    return std::nullopt;
}
template <class E>
std::optional<std::string> locateIn(const List<E>& list, const void* where) {
    if (static_cast<const void*>(&list) == where) return std::string();
    return locateInEntries(list, where);
}
template <class E>
std::optional<std::string> locateIn(const std::vector<E>& list, const void* where) {
    if (static_cast<const void*>(&list) == where) return std::string();
    return locateInEntries(list, where);
}

// A call bound to members of one class: a plain function and the bytes of what it is bound to (a
// member pointer, or one with a check beside it). Each binding costs one small function, where a
// std::function would be a class of its own, with its virtual functions and type information,
// for every field of every class.
template <class Signature>
class BoundCall;

template <class R, class... Args>
class BoundCall<R(Args...)> {
  public:
    // `function` gets the bytes of the bound value and the call's arguments.
    using Function = R (*)(const void* bound, Args...);

    BoundCall() = default;
    template <class Bound>
    BoundCall(Function function, const Bound& bound) : function_(function) {
        static_assert(std::is_trivially_copyable_v<Bound> && sizeof(Bound) <= kBoundBytes);
        std::memcpy(bound_, &bound, sizeof bound);
    }

    R operator()(Args... args) const { return function_(bound_, std::forward<Args>(args)...); }
    explicit operator bool() const { return function_ != nullptr; }

  private:
    // Room for a pointer to a member function, the largest thing a binding holds.
    static constexpr std::size_t kBoundBytes = sizeof(void(Component::*)());
    Function function_ = nullptr;
    alignas(void (Component::*)()) unsigned char bound_[kBoundBytes]{};
};

struct FieldInfo {
    using Reader = BoundCall<void(Component&, FieldSource&)>;
    using Locator = BoundCall<std::optional<std::string>(const Component&, const void*)>;
    std::string name;
    Reader read;
    // For a field bound to a member: where in it a reference at an address sits (see locateIn).
    // Empty for a field set through a setter.
    Locator locate;
};

struct HandlerInfo {
    using Caller = BoundCall<void(Component&)>;
    std::string name;
    Caller call;
};

struct ClassInfo {
    std::string name;
    std::size_t type = 0;  // the class's componentType
    Component& (*create)(SceneObject&) = nullptr;
    std::vector<FieldInfo> fields;
    // Members the class fills itself, which content cannot set: named in fault lines only.
    std::vector<FieldInfo> ownMembers;
    std::vector<HandlerInfo> handlers;

    const FieldInfo* field(std::string_view fieldName) const;
    const HandlerInfo* handler(std::string_view handlerName) const;

    // What ClassBuilder adds, out of line: a class registers hundreds of these, and each is then
    // a call rather than a string and a vector's growth written out at every field.
    void addField(std::string_view name, FieldInfo::Reader read, FieldInfo::Locator locate);
    void addOwnMember(std::string_view name, FieldInfo::Locator locate);
    void addHandler(std::string_view name, HandlerInfo::Caller call);
};

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A field content may set, bound to a member of T.
    template <class M>
    ClassBuilder& field(std::string_view name, M T::*member) {
        info_.addField(name, {&readMember<M>, member}, locator(member));
        return *this;
    }
    // A field whose value must keep a rule of the class (a list with an entry per lion): `check`
    // sees the value once read and throws std::invalid_argument saying what is wrong, which the
    // content reports with the file and the field.
    template <class M>
    ClassBuilder& field(std::string_view name, M T::*member, void (*check)(const std::type_identity_t<M>&)) {
        info_.addField(name, {&readChecked<M>, Checked<M>{member, check}}, locator(member));
        return *this;
    }
    // A member the class fills itself (a list it builds): content cannot set it, but a fault line
    // about a reference in it names it as it does a field.
    template <class M>
    ClassBuilder& ownMember(std::string_view name, M T::*member) {
        info_.addOwnMember(name, locator(member));
        return *this;
    }
    // A field content sets through a setter of T (for values the class keeps in range).
    template <class V>
    ClassBuilder& setter(std::string_view name, void (T::*set)(V)) {
        info_.addField(name, {&readSetter<V>, set}, {});
        return *this;
    }
    // A public handler buttons and joystick events may call by name.
    ClassBuilder& handler(std::string_view name, void (T::*method)()) {
        info_.addHandler(name, {&callHandler, method});
        return *this;
    }

  private:
    template <class M>
    struct Checked {
        M T::*member;
        void (*check)(const M&);
    };
    // What a binding was made with, from the bytes its function gets.
    template <class P>
    static P unbind(const void* bound) {
        P value;
        std::memcpy(&value, bound, sizeof value);
        return value;
    }

    template <class M>
    static void readMember(const void* bound, Component& c, FieldSource& s) {
        readField(s, static_cast<T&>(c).*unbind<M T::*>(bound));
    }
    template <class M>
    static void readChecked(const void* bound, Component& c, FieldSource& s) {
        const auto checked = unbind<Checked<M>>(bound);
        M& value = static_cast<T&>(c).*checked.member;
        readField(s, value);
        checked.check(std::as_const(value));
    }
    template <class V>
    static void readSetter(const void* bound, Component& c, FieldSource& s) {
        std::decay_t<V> value{};
        readField(s, value);
        (static_cast<T&>(c).*unbind<void (T::*)(V)>(bound))(value);
    }
    static void callHandler(const void* bound, Component& c) {
        (static_cast<T&>(c).*unbind<void (T::*)()>(bound))();
    }
    template <class M>
    static std::optional<std::string> locateMember(const void* bound, const Component& c, const void* where) {
        return locateIn(static_cast<const T&>(c).*unbind<M T::*>(bound), where);
    }
    template <class M>
    static FieldInfo::Locator locator(M T::*member) {
        return {&locateMember<M>, member};
    }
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
        info->type = componentType<T>();
        info->create = [](SceneObject& o) -> Component& { return o.add<T>(); };
        ClassInfo& ref = *info;
        if (byType_.size() <= ref.type) byType_.resize(ref.type + 1, nullptr);
        byType_[ref.type] = &ref;
        classes_.push_back(std::move(info));
        return ClassBuilder<T>(ref);
    }
    const ClassInfo* find(std::string_view name) const;
    // The registration of a component's class, or nullptr for a class content cannot name.
    const ClassInfo* of(const Component& component) const {
        const std::size_t type = component.classType();
        return type < byType_.size() ? byType_[type] : nullptr;
    }
    // "Class.field" (or "Class.field[2]" for a list's entry) when a reference at `where` is a
    // registered field of `component`, or of an entry of one; nothing otherwise.
    std::optional<std::string> fieldAt(const Component& component, const void* where) const;
    const std::vector<std::unique_ptr<ClassInfo>>& all() const { return classes_; }

  private:
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::vector<const ClassInfo*> byType_;  // by componentType
};

}  // namespace prowl
