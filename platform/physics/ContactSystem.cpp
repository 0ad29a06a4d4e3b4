#include "platform/physics/ContactSystem.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace prowl {
namespace {

bool before(Handle x, Handle y) {
    return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

template <class P>
bool pairBefore(const P& x, const P& y) {
    return x.a != y.a ? before(x.a, y.a) : before(x.b, y.b);
}

Collider* liveCollider(Scene& scene, Handle h) {
    return static_cast<Collider*>(scene.engine().registry().find(h));
}

}  // namespace

void ContactSystem::step(Scene& scene) {
    gatherBodies(scene);
    findOverlaps();
    compareWithLastFrame();
    deliver(scene);
}

void ContactSystem::gatherBodies(Scene& scene) {
    bodies_.clear();
    bounds_.clear();
    scene.each<Collider>([this](Collider& c) {
        if (!c.activeAndEnabled() || c.object().destroying()) return;
        bodies_.push_back({c.handle(), c.isTrigger(), &c});
        bounds_.push_back(c.worldBounds());
    });
}

void ContactSystem::findOverlaps() {
    broadPhase_.findPairs(bounds_, candidates_);
    overlaps_.clear();
    for (const auto& [i, j] : candidates_) {
        const Body& x = bodies_[i];
        const Body& y = bodies_[j];
        if (&x.collider->object() == &y.collider->object() || !(x.trigger || y.trigger)) continue;
        // The shapes again, for the few pairs whose boxes overlap: cheaper than keeping every one.
        if (!overlaps(x.collider->worldShape(), y.collider->worldShape())) continue;
        overlaps_.push_back(before(x.handle, y.handle) ? Pair{x.handle, y.handle} : Pair{y.handle, x.handle});
    }
    sortOverlaps();
}

void ContactSystem::sortOverlaps() {
    // A few pairs sort fastest by comparison; a lambda, not the function's address, so the sort
    // inlines it.
    constexpr std::size_t kFewPairs = 64;
    const std::size_t n = overlaps_.size();
    if (n <= kFewPairs) {
        std::sort(overlaps_.begin(), overlaps_.end(),
                  [](const Pair& x, const Pair& y) { return pairBefore(x, y); });
        return;
    }
    // A crowd's pairs go through a radix sort instead: the comparisons of thousands of pairs in no
    // order mispredict about every other time. Live handles differ in their index, so the indices
    // alone put the pairs in handle order: a pass for each byte of an index that is not the same
    // in every pair, the second collider's first, each pass stable.
    spare_.resize(n);
    Pair* from = overlaps_.data();
    Pair* to = spare_.data();
    for (Handle Pair::*side : {&Pair::b, &Pair::a}) {
        std::uint32_t any = 0;
        std::uint32_t every = ~std::uint32_t{0};
        for (std::size_t p = 0; p < n; ++p) {
            any |= (from[p].*side).index;
            every &= (from[p].*side).index;
        }
        for (int shift = 0; shift < 32; shift += 8) {
            if ((((any ^ every) >> shift) & 0xff) == 0) continue;
            std::array<std::uint32_t, 256> count{};
            for (std::size_t p = 0; p < n; ++p) ++count[((from[p].*side).index >> shift) & 0xff];
            std::uint32_t start = 0;
            for (std::uint32_t& c : count) {
                const std::uint32_t here = c;
                c = start;
                start += here;
            }
            for (std::size_t p = 0; p < n; ++p)
                to[count[((from[p].*side).index >> shift) & 0xff]++] = from[p];
            std::swap(from, to);
        }
    }
    if (from != overlaps_.data()) overlaps_.swap(spare_);
}

void ContactSystem::compareWithLastFrame() {
    events_.clear();
    entered_.clear();
    // Both lists are sorted: one merge walk finds the pairs that ended and the pairs that began.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < contacts_.size() || j < overlaps_.size()) {
        if (j == overlaps_.size() || (i < contacts_.size() && pairBefore(contacts_[i], overlaps_[j]))) {
            events_.push_back({contacts_[i++], false});
        } else if (i == contacts_.size() || pairBefore(overlaps_[j], contacts_[i])) {
            entered_.push_back({overlaps_[j++], true});
        } else {
            ++i;
            ++j;
        }
    }
    // Leaves first, so a flag that follows "someone is inside" stays up when one object leaves
    // as another enters.
    events_.insert(events_.end(), entered_.begin(), entered_.end());
    contacts_.swap(overlaps_);
}

void ContactSystem::deliver(Scene& scene) {
    for (const Event& e : events_) {
        Collider* a = liveCollider(scene, e.pair.a);
        Collider* b = liveCollider(scene, e.pair.b);
        // A side that is gone had its leave steps at the end of the frame it went.
        if (!a || !b) continue;
        // Steps may switch objects off or queue destroys, never free one: both stay valid here,
        // and the scene skips a side that has been switched off meanwhile.
        scene.deliverTrigger(a->object(), b->object(), e.enter);
        scene.deliverTrigger(b->object(), a->object(), e.enter);
    }
}

void ContactSystem::beforeRemoval(Scene& scene) {
    events_.clear();
    auto going = [&](const Pair& p) {
        Collider* a = liveCollider(scene, p.a);
        Collider* b = liveCollider(scene, p.b);
        return !a || !b || a->object().destroying() || b->object().destroying();
    };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        if (going(contacts_[i]))
            events_.push_back({contacts_[i], false});
        else
            contacts_[kept++] = contacts_[i];
    }
    contacts_.resize(kept);
    deliver(scene);
}

void ContactSystem::sceneLoaded(Scene&) {
    contacts_.clear();
    events_.clear();
}

}  // namespace prowl
