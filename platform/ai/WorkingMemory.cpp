/*
 * Keeps named items in a flat list searched by name, with a shortcut through a Place. Adding an
 * item changes the layout number, so older places miss and search again; overwriting leaves it
 * alone, so they still hit.
 */
#include "platform/ai/WorkingMemory.h"

#include <cmath>
#include <stdexcept>

namespace prowl {

void WorkingMemory::setFloat(std::string_view name, float value) {
    if (!std::isfinite(value))
        throw std::invalid_argument("memory item '" + std::string(name) + "' must be a finite number");
    set(name, value);
}

namespace {
// Raised before each use, so the first number given is 1 and 0 stays with memories that hold no
// items.
std::uint64_t lastLayout = 0;
}

void WorkingMemory::set(std::string_view name, Value value) {
    for (Item& item : items_)
        if (item.name == name) {
            item.value = value;
            return;
        }
    items_.push_back({std::string(name), value});
    layout_ = ++lastLayout;
}

void WorkingMemory::set(std::string_view name, Value value, Place& place) {
    if (place.layout != layout_) {
        set(name, value);
        // The item surely exists by now, so the place is filled and the next write through it
        // skips the search.
        findAndPlace(name, place);
        return;
    }
    items_[place.index].value = value;
}

const WorkingMemory::Value* WorkingMemory::find(std::string_view name) const {
    for (const Item& item : items_)
        if (item.name == name) return &item.value;
    return nullptr;
}

const WorkingMemory::Value* WorkingMemory::findAndPlace(std::string_view name, Place& place) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name == name) {
            place = {layout_, static_cast<std::uint32_t>(i)};
            return &items_[i].value;
        }
    return nullptr;  // not set yet: looked for again on the next read
}

}  // namespace prowl
