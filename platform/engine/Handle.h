#pragma once
// Handles: 8 bytes of index + generation, all zero for "none", as Box2D's ids. A Registry (one
// per engine) maps live handles to entities (scene objects and components); a handle whose entity
// is gone stops resolving, which is the engine's usual test of an object reference. Ref<T> is the
// typed handle that game code holds: a handle and nothing else, so it copies as an integer does.
//
// The generation's low 24 bits count the reuses of the handle's slot; its high 8 bits are the
// number of the registry that handed it out, so a handle alone finds its entity. Registries are
// made and dropped on one thread, as engines are.

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/List.h"
#include "platform/engine/MissingReference.h"

namespace prowl {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(Handle, Handle) = default;
};
static_assert(sizeof(Handle) == 8);

class Registry;

// Anything a handle can name. Registered by its scene while it lives; leaves the registry when it
// goes, however it goes (also half-built, while an exception unwinds).
class Entity {
  public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity();
    Handle handle() const { return handle_; }
    Registry* registry() const { return registry_; }
    // A short description for log lines, for example "object 'Lion'" or "LionControl on 'Lion'".
    virtual std::string describe() const = 0;

  private:
    friend class Registry;
    Handle handle_{};
    Registry* registry_ = nullptr;
};

// The slot table of live entities. Owned by the engine, so it outlives every scene.
class Registry {
  public:
    // How many registries may live at once: the generation's high 8 bits number them, 0 is none.
    static constexpr std::uint32_t kMaxLive = 255;

    // Takes a free registry number; throws std::length_error when kMaxLive registries live.
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    Handle add(Entity& entity);
    void remove(Entity& entity) noexcept;
    // The live entity of `h`, or nullptr. `h` is none or came from add: slot 0 is never handed out.
    Entity* find(Handle h) const {
        assert((h.index == 0) == (h.generation == 0) && "a handle is none or names a slot of the table");
        if (h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.entity : nullptr;
    }
    // The live entity of `h` in whichever registry handed it out, or nullptr.
    static Entity* resolve(Handle h) {
        const Registry* owner = byNumber_[h.generation >> kCountBits];
        return owner ? owner->find(h) : nullptr;
    }
    std::size_t liveCount() const { return live_; }

  private:
    static constexpr unsigned kCountBits = 24;
    static constexpr std::uint32_t kCountMask = (1u << kCountBits) - 1;
    struct Slot {
        std::uint32_t generation = 0;  // the handle's whole generation: number and count
        Entity* entity = nullptr;
        std::uint32_t nextFree = 0;  // while free: the next free slot, 0 for none
    };
    // The slot's next generation: the count goes up, wrapping within its bits; the number stays.
    std::uint32_t nextGeneration(std::uint32_t generation) const {
        return (number_ << kCountBits) | ((generation + 1) & kCountMask);
    }

    // The live registries by number; entry 0 stays empty, so a none handle resolves to nothing.
    static inline std::array<Registry*, kMaxLive + 1> byNumber_{};
    // Numbers are taken round the table, so a dropped engine's number is the last to come back.
    static inline std::uint32_t lastNumber_ = 0;

    std::uint32_t number_ = 0;
    // Slot 0 is never used, so index 0 is never live and ends the free list. The free slots are
    // chained through the slots themselves: remove runs in destructors, also while a bad_alloc
    // unwinds, and must never allocate.
    std::vector<Slot> slots_{Slot{}};
    std::uint32_t firstFree_ = 0;
    std::size_t live_ = 0;
};

// Room for one more element without moving the rest, so that the push_back after it cannot throw
// and code can register an entity in several lists all or nothing.
template <class V>
void makeRoomForOne(V& v) {
    if (v.size() == v.capacity()) v.reserve(v.capacity() * 2 + 1);
}

// A typed handle. Empty, or naming an entity that may since have gone. Dereferenced in vain, it
// throws a MissingReference that carries its own address: the engine finds there which registered
// field of which component it is, and the log line names them.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T& target) : handle_(target.handle()) {}  // NOLINT: implicit by design
    Ref(T* target) {                              // NOLINT
        if (target) handle_ = target->handle();
    }

    // The target, or nullptr when the reference is empty or its target is gone.
    T* get() const { return static_cast<T*>(Registry::resolve(handle_)); }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    // The target; throws MissingReference when there is none.
    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }
    T& require() const {
        if (T* t = get()) return *t;
        throw MissingReference(this, "a reference",
                               handle_ ? " names an object that is gone" : " is not set");
    }
    Handle handle() const { return handle_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }

  private:
    Handle handle_{};
};

template <class T>
using RefList = List<Ref<T>>;

}  // namespace prowl
