#pragma once
// A list bound from content (references, assets). Indexing past its end is a content fault like
// an empty reference: it throws MissingReference naming the list, never undefined behaviour.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/MissingReference.h"

namespace prowl {

template <class E>
class List {
  public:
    List() = default;
    List(std::initializer_list<E> items) : items_(items) {}
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Entry i; throws MissingReference when the list is shorter.
    const E& operator[](std::size_t i) const {
        if (i >= items_.size()) [[unlikely]]
            missing(i);
        return items_[i];
    }
    void push_back(E e) { items_.push_back(std::move(e)); }
    void clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    // Out of the way of the lookups in the frame loop, which then come inline.
    [[noreturn, gnu::noinline, gnu::cold]] void missing(std::size_t i) const {
        // '[' and not "[": gcc 12 at -O3 takes a one-letter literal put before a string for a
        // possible overlap with the string's own buffer (-Wrestrict).
        throw MissingReference(this, "a list",
                               '[' + std::to_string(i) + "] is missing: the list has " +
                                   std::to_string(items_.size()) + " entries");
    }

    std::vector<E> items_;
};

}  // namespace prowl
