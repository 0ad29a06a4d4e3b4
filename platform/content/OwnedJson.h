#pragma once
// A parsed JSON tree that is freed without allocating. The JSON library frees a tree through a
// vector it allocates, so destroying one can throw bad_alloc, which ends the program when it
// happens in a destructor (while an earlier bad_alloc unwinds, say). OwnedJson empties the tree
// from the leaves up first, which allocates nothing. Every tree the content loader keeps is one.

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace prowl {

struct JsonDeleter {
    void operator()(nlohmann::json* tree) const noexcept;
};
using OwnedJson = std::unique_ptr<nlohmann::json, JsonDeleter>;

// `value` moved into a tree of its own.
OwnedJson makeOwnedJson(nlohmann::json&& value);

}  // namespace prowl
