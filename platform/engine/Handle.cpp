#include "platform/engine/Handle.h"

#include <cassert>

namespace prowl {

Entity::~Entity() {
    if (registry_) registry_->remove(*this);
}

Handle Registry::add(Entity& entity) {
    assert(!entity.registry_ && "an entity is registered once");
    std::uint32_t index = firstFree_;
    if (index != 0) {
        firstFree_ = slots_[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    if (++slot.generation == 0) slot.generation = 1;  // generation 0 means "none"
    slot.entity = &entity;
    ++live_;
    entity.handle_ = {index, slot.generation};
    entity.registry_ = this;
    return entity.handle_;
}

void Registry::remove(Entity& entity) noexcept {
    if (entity.registry_ != this) return;
    Slot& slot = slots_[entity.handle_.index];
    assert(slot.entity == &entity && slot.generation == entity.handle_.generation &&
           "the slot holds this entity");
    slot.entity = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    slot.nextFree = firstFree_;
    firstFree_ = entity.handle_.index;
    --live_;
    entity.registry_ = nullptr;
}

}  // namespace prowl
