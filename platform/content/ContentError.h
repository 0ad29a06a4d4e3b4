#pragma once
// A fault of the content files found while loading: bad JSON, an unknown class or field, a value of
// the wrong type, a reference that names nothing. The message names the file and the path inside it.

#include <stdexcept>
#include <string>

namespace prowl {

class ContentError : public std::runtime_error {
  public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace prowl
