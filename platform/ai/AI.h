#pragma once
// The AI of a prey: its working memory and its roam-and-flee behaviour.
//
// Memory items, the contract with the game's prey controllers:
//   "TargetRun" (object)  where to go, written by the prey controller; each new value is followed
//                         at the next step. With no live object there, the prey stands.
//   "run" (bool)          written here on every step: true while the prey flees.
//
// Roam and flee, one step of dt seconds of game time:
//   - the prey starts to run when a threat (the lion) comes nearer than alertDistance and walks
//     again once it is farther than calmDistance (distances along the ground, height left out);
//   - walking, it heads for the target; running, it heads away from the threat blended with the
//     way to its target (kFleeWeight below). A prey that only ran for its target would often
//     run straight at the lion, and one that only ran away would pin itself against the edge of
//     the level; the blend flees first and still roams, so a chase curves across the level and a
//     lion that cuts the corner gains;
//   - it turns toward that heading by at most turnRate degrees per second and moves along its
//     own heading at walkSpeed or runSpeed, slower while it still faces away from where it
//     wants to go, so it never circles round a target it cannot turn tightly enough to reach;
//   - it keeps its way clear: when the ground a short look ahead is blocked (an obstacle, deep
//     water, a cliff, the level's edge) it heads for the nearest clear direction instead, trying the side it
//     turned to last time first so it does not dither in front of a rock, and so walks round it;
//   - it moves along the ground plane only: height is the ground system's (Grounded).

#include <cstdint>
#include <string_view>

#include "platform/ai/WorkingMemory.h"
#include "platform/physics/ObstacleMap.h"
#include "platform/physics/Terrain.h"

namespace prowl {

inline constexpr std::string_view kTargetItem = "TargetRun";
inline constexpr std::string_view kRunItem = "run";

struct AiTuning {
    float walkSpeed = 1.5f;       // world units per second
    float runSpeed = 6.0f;        // world units per second
    float alertDistance = 12.0f;  // world units
    float calmDistance = 20.0f;   // world units, at least alertDistance
    float turnRate = 270.0f;      // degrees per second
};

// What a prey keeps out of; either may be missing.
struct Surroundings {
    const Terrain* terrain = nullptr;
    const ObstacleMap* obstacles = nullptr;
    float bodyRadius = 0.4f;  // world units
};

class AI {
  public:
    WorkingMemory& memory() { return memory_; }
    const WorkingMemory& memory() const { return memory_; }
    // Whether the prey flees: what the last step decided, as its "run" item holds it.
    bool fleeing() const { return memory_.getBool(kRunItem, runPlace_); }

    // Moves and turns `body` for one step; `threat` is the nearest lion, or nullptr.
    void step(SceneObject& body, const AiTuning& tuning, const SceneObject* threat,
              const Surroundings& around, float dt);

  private:
    // Open ground round a point: every way that stays within `radius` of `centre` is clear, as
    // the surroundings were when it was found (their revisions, the terrain's place).
    struct OpenGround {
        Vec2 centre{0.0f};
        float radius = -1.0f;  // none found yet
        const Terrain* terrain = nullptr;
        const ObstacleMap* obstacles = nullptr;
        float bodyRadius = 0.0f;
        std::uint64_t terrainRevision = 0, obstaclesRevision = 0;
        Vec3 terrainAt{0.0f};
    };

    bool decideToRun(Vec3 here, const SceneObject* threat, const AiTuning& tuning) const;
    // `wanted` (a unit direction), or the nearest direction whose way `ahead` units on is clear.
    Vec2 clearWay(Vec2 here, Vec2 wanted, float ahead, const Surroundings& around);
    // Finds the open ground round the way `ahead` units on from `here` toward `wanted` again,
    // unless the one found last still holds that way, or was found near here and too small.
    // Returns whether the one found last holds the way, which openWay then need not ask again.
    bool lookAround(Vec2 here, Vec2 wanted, float ahead, const Surroundings& around);
    // Whether the way `ahead` units on from `here` toward `direction` lies in the open ground
    // found last, and so is clear.
    bool openWay(Vec2 here, Vec2 direction, float ahead) const;
    static bool within(const OpenGround& open, Vec2 point);

    WorkingMemory memory_;
    // Where the memory keeps the items this AI reads and writes on every step.
    mutable WorkingMemory::Place runPlace_, targetPlace_;
    float turnSide_ = 1.0f;  // +1 or -1: the side the last way round an obstacle turned to
    // The heading this AI last gave its body (0..360) and the world rotation that came of it:
    // while the body still has that rotation its heading is known, not worked out again.
    float heading_ = 0.0f;
    Quat turnedTo_{0.0f, 0.0f, 0.0f, 0.0f};  // no rotation a body has: none given yet
    OpenGround open_;
    // The last turn this AI gave its body, as a half angle with its sine and cosine, and what the
    // body's rotation became: a prey going straight on keeps its heading to the bit on most steps,
    // and while the body and its parent still hold that rotation, giving it again changes nothing.
    struct LastTurn {
        bool known = false;
        float half = 0.0f, sine = 0.0f, cosine = 1.0f;
        const SceneObject* body = nullptr;
        const SceneObject* parent = nullptr;
        Quat local{1, 0, 0, 0};       // the body's local rotation it gave
        Quat parentTurn{1, 0, 0, 0};  // the parent's world rotation then
    };
    LastTurn turn_;
};

}  // namespace prowl
