#pragma once
// A binding of a button or joystick event to a public handler: an object, a class on it and a
// method of that class, written "#Path/To/Object:Class.Method" in content.

#include <string>

#include "platform/engine/Handle.h"

namespace prowl {

class SceneObject;
class Engine;

struct HandlerRef {
    Ref<SceneObject> target;
    std::string className;
    std::string method;

    bool empty() const { return className.empty(); }
    // "Class.Method on 'Object'" for log lines.
    std::string describe() const;
    // Calls the handler on the first component of the class on the target, guarded like every
    // call into game code. A binding that names nothing writes one log line and calls nothing.
    // Returns whether the handler ran to its end.
    bool invoke(Engine& engine) const;
};

}  // namespace prowl
