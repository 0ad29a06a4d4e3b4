/*
 * Resolves names to registrations by linear scans over what ClassBuilder added, and resolves
 * addresses and handler bindings through them. A HandlerRef looks up its object and component
 * afresh on each call, then hands the method name to the engine to run. Lookups that find nothing
 * return null, an empty optional or false rather than throwing.
 */
#include "platform/engine/Reflection.h"

#include "platform/engine/Engine.h"

namespace prowl {

const FieldInfo* ClassInfo::field(std::string_view fieldName) const {
    // On duplicate names the first registered wins. The pointer returned goes into the vector, so
    // a later addField may invalidate it.
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const HandlerInfo* ClassInfo::handler(std::string_view handlerName) const {
    for (const auto& h : handlers)
        if (h.name == handlerName) return &h;
    return nullptr;
}

void ClassInfo::addField(std::string_view fieldName, FieldInfo::Reader read, FieldInfo::Locator locate) {
    fields.push_back({.name = std::string(fieldName), .read = read, .locate = locate});
}

void ClassInfo::addOwnMember(std::string_view memberName, FieldInfo::Locator locate) {
    // The reader stays empty, so an entry of this list must never be read from content.
    ownMembers.push_back({.name = std::string(memberName), .read = {}, .locate = locate});
}

void ClassInfo::addHandler(std::string_view handlerName, HandlerInfo::Caller call) {
    handlers.push_back({.name = std::string(handlerName), .call = call});
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    for (const auto& c : classes_)
        if (c->name == name) return c.get();
    return nullptr;
}

std::optional<std::string> ClassRegistry::fieldAt(const Component& component, const void* where) const {
    const ClassInfo* info = of(component);
    if (!info) return std::nullopt;
    // Setter fields have no locator and are passed over. An empty string from locate is still a
    // match, the member itself, because the optional is tested and not its text.
    for (const auto* members : {&info->fields, &info->ownMembers})
        for (const FieldInfo& f : *members)
            if (f.locate)
                if (auto at = f.locate(component, where)) return info->name + "." + f.name + *at;
    return std::nullopt;
}

std::string HandlerRef::describe() const {
    const SceneObject* o = target.get();
    return className + "." + method + " on '" + (o ? o->name() : std::string("(gone)")) + "'";
}

bool HandlerRef::invoke(Engine& engine) const {
    SceneObject* o = target.get();
    Component* component = o ? o->getByClassName(className) : nullptr;
    // Covers both a target that is gone and one lacking the class.
    if (!component) {
        engine.log().write("button binding " + describe() + " names nothing: no such object or component");
        return false;
    }
    return engine.invokeHandler(*component, method);
}

}  // namespace prowl
