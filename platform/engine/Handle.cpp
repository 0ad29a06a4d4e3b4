/*
 * Gives each entity a slot and takes it back: add reuses the head of the free list or grows the
 * table, and remove, which ~Entity calls, makes the slot the new head.
 */
#include "platform/engine/Handle.h"

#include <cassert>
#include <stdexcept>

namespace prowl {

Entity::~Entity() {
    if (registry_) registry_->remove(*this);
}

Registry::Registry() {
    for (std::uint32_t tried = 0; tried < kMaxLive; ++tried) {
        // Cycles through 1 to 255 and skips 0: after 255, 255 % 255 + 1 is 1.
        lastNumber_ = lastNumber_ % kMaxLive + 1;
        if (!byNumber_[lastNumber_]) {
            number_ = lastNumber_;
            byNumber_[number_] = this;
            return;
        }
    }
    throw std::length_error("more than " + std::to_string(kMaxLive) + " engines at once");
}

Registry::~Registry() {
    assert(live_ == 0 && "every entity has left the registry before it goes");
    byNumber_[number_] = nullptr;
}

Handle Registry::add(Entity& entity) {
    assert(!entity.registry_ && "an entity is registered once");
    std::uint32_t index = firstFree_;
    if (index != 0) {
        firstFree_ = slots_[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        // If this throws, the entity and live_ are still unchanged.
        slots_.push_back({.generation = number_ << kCountBits});
    }
    Slot& slot = slots_[index];
    slot.generation = nextGeneration(slot.generation);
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
    // Add and remove both raise the count, so old handles fail from here on, before any reuse: 1
    // at first use, 2 once freed, 3 when reused.
    slot.generation = nextGeneration(slot.generation);
    slot.nextFree = firstFree_;
    firstFree_ = entity.handle_.index;
    --live_;
    entity.registry_ = nullptr;
}

}  // namespace prowl
