#pragma once
// A small integer per component class, for the scene's per-class lists.

#include <cstddef>

namespace prowl {

namespace detail {
inline std::size_t nextComponentType = 0;
}

template <class T>
std::size_t componentType() {
    static const std::size_t id = detail::nextComponentType++;
    return id;
}

}  // namespace prowl
