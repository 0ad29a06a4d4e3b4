#pragma once
// How the menu's controllers meet gaps in their scene content: a missing panel, lock, label or
// texture, or a list shorter than the game needs. Each piece of a step is guarded on its own, so a
// gap ends only that piece: the engine writes one log line for it (each distinct fault once, never
// once per frame) and the step goes on with the next piece. A short list is told once, at scene
// start; the entries it lacks are then passed over quietly.

#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/List.h"

namespace prowl::game {

// Runs `piece` as one guarded piece of `owner`'s current step, named `what` in the log line.
template <class F>
void guardedPiece(Behaviour& owner, std::string_view what, F&& piece) {
    owner.engine().call(owner, what, std::forward<F>(piece));
}

// Writes one log line when the list bound to `field` holds fewer than `needed` entries.
template <class E>
void reportShortList(Behaviour& owner, const List<E>& list, std::string_view field, std::size_t needed) {
    if (list.size() >= needed) return;
    owner.engine().log().write(owner.describe() + ": " + std::string(field) + " has " +
                               std::to_string(list.size()) + " of its " + std::to_string(needed) +
                               " entries; the missing ones are skipped");
}

// The target of entry `i` of the list bound to `field`; throws MissingReference naming the entry
// when it is empty or its target is gone. `i` must be below the list's size.
template <class E>
auto& requireEntry(const Behaviour& owner, const List<E>& list, std::size_t i, std::string_view field) {
    if (auto* target = list[i].get()) return *target;
    throw MissingReference(std::string(owner.className()) + "." + std::string(field) + "[" +
                           std::to_string(i) + "] names nothing");
}

// Runs `use` on the target of entry `i` as one guarded piece. An entry past the list's end is
// passed over (reportShortList told of it at scene start).
template <class E, class F>
void withEntry(Behaviour& owner, const List<E>& list, std::size_t i, std::string_view field, F&& use) {
    if (i >= list.size()) return;
    guardedPiece(owner, field, [&] { use(requireEntry(owner, list, i, field)); });
}

}  // namespace prowl::game
