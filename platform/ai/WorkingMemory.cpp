/*
 * Keeps named values in a flat list searched from the front; overwriting in place keeps each name
 * unique.
 */
#include "platform/ai/WorkingMemory.h"

#include <cmath>
#include <stdexcept>

namespace prowl {

void WorkingMemory::setFloat(std::string_view name, float value) {
    // Checked before the list is touched, so a refused value leaves the old one standing.
    if (!std::isfinite(value))
        throw std::invalid_argument("memory item '" + std::string(name) + "' must be a finite number");
    set(name, value);
}

void WorkingMemory::set(std::string_view name, Value value) {
    for (Item& item : items_)
        if (item.name == name) {
            item.value = value;
            return;
        }
    items_.push_back({std::string(name), value});
}

// The pointer holds only until the next new item, since push_back may move the list.
const WorkingMemory::Value* WorkingMemory::find(std::string_view name) const {
    for (const Item& item : items_)
        if (item.name == name) return &item.value;
    return nullptr;
}

}  // namespace prowl
