#include "platform/engine/Handle.h"

#include <cassert>

namespace prowl {

Handle Registry::add(Entity& entity) {
    assert(!entity.registry_ && "an entity is registered once");
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    if (++slot.generation == 0) slot.generation = 1;  // generation 0 means "none"
    slot.entity = &entity;
    entity.handle_ = {index, slot.generation};
    entity.registry_ = this;
    return entity.handle_;
}

void Registry::remove(Entity& entity) {
    if (entity.registry_ != this) return;
    Slot& slot = slots_[entity.handle_.index];
    slot.entity = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    free_.push_back(entity.handle_.index);
    entity.registry_ = nullptr;
}

}  // namespace prowl
