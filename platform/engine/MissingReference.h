#pragma once
// The fault of scene content met at run time: a reference that names nothing, a missing object,
// component or panel. Thrown where it is met; the engine catches it around every call into game
// code, writes one line to the developer log and lets the frame go on. What the call did before
// stays done.

#include <stdexcept>
#include <string>

namespace prowl {

class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace prowl
