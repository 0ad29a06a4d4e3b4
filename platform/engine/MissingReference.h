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
    // A reference (a handle, an asset or a list) at `where` found empty. The message reads
    // `subject` + `problem` ("a reference" + " is not set"); the engine, which knows the fields
    // each class registers, puts the field's name in place of the subject when `where` is one.
    MissingReference(const void* where, const std::string& subject, std::string problem)
        : std::runtime_error(subject + problem), where_(where), problem_(std::move(problem)) {}

    // The address of the empty reference, or nullptr when the fault is not about one.
    const void* where() const { return where_; }
    // What is wrong with it, to follow its name.
    const std::string& problem() const { return problem_; }

  private:
    const void* where_ = nullptr;
    std::string problem_;
};

}  // namespace prowl
