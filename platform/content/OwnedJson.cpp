#include "platform/content/OwnedJson.h"

#include <nlohmann/json.hpp>

namespace prowl {

namespace {

// Children first, so that each container is empty when it goes: the library then has nothing to
// move to its vector. Content files nest at most a few hundred levels, so recursion is safe.
void emptyFromTheLeaves(nlohmann::json& value) noexcept {
    if (value.is_array()) {
        for (nlohmann::json& child : value) emptyFromTheLeaves(child);
        value.get_ref<nlohmann::json::array_t&>().clear();
    } else if (value.is_object()) {
        for (nlohmann::json& child : value) emptyFromTheLeaves(child);
        value.get_ref<nlohmann::json::object_t&>().clear();
    }
}

}  // namespace

void JsonDeleter::operator()(nlohmann::json* tree) const noexcept {
    emptyFromTheLeaves(*tree);
    delete tree;
}

OwnedJson makeOwnedJson(nlohmann::json&& value) {
    return OwnedJson(new nlohmann::json(std::move(value)));
}

}  // namespace prowl
