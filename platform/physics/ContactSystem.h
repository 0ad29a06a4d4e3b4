#pragma once
// Trigger contacts (frame order step 4). Every frame the system takes the colliders that are
// enabled on active objects not queued for destruction, finds the pairs that overlap (broad phase,
// then the exact shape test) and compares them with the last frame's: a pair that starts to overlap
// gives both objects their trigger-enter step, a pair that stops gives both their trigger-leave
// step, leaves first. A pair counts only when at least one of its colliders is a trigger; two
// colliders on the same object never pair.
//
// Objects that go away leave cleanly: a collider switched off, on an object switched off or on an
// object queued for destruction stops overlapping, and the other side gets its leave step. An
// object destroyed after step 4 gives its leave steps at the end of the frame, while it still lives
// (System::beforeRemoval). No step ever reaches an object that is gone; a scene switch drops every
// contact without steps.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BroadPhase.h"

namespace prowl {

class Collider;

class ContactSystem : public System {
  public:
    void step(Scene& scene) override;
    void beforeRemoval(Scene& scene) override;
    void sceneLoaded(Scene& scene) override;

    // Pairs of colliders overlapping after the last step.
    std::size_t contactCount() const { return contacts_.size(); }

  private:
    struct Body {
        Handle handle;
        bool trigger;
        const Collider* collider;
    };
    // Two colliders, ordered by handle.
    struct Pair {
        Handle a;
        Handle b;
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    struct Event {
        Pair pair;
        bool enter;
    };

    void gatherBodies(Scene& scene);
    void findOverlaps();
    void sortOverlaps();
    void compareWithLastFrame();
    void deliver(Scene& scene);

    std::vector<Body> bodies_;
    std::vector<Bounds> bounds_;
    BroadPhase broadPhase_;
    std::vector<BodyPair> candidates_;
    std::vector<Pair> overlaps_;  // this frame's, sorted
    std::vector<Pair> spare_;     // the other buffer of the sort's passes
    std::vector<Pair> contacts_;  // after the last step, sorted
    std::vector<Event> events_;   // this step's, leaves first
    std::vector<Event> entered_;  // this step's enters, while they are sorted out
};

}  // namespace prowl
