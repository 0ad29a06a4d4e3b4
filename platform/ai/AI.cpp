#include "platform/ai/AI.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include "platform/engine/PortableMath.h"

namespace prowl {
namespace {

// How much more fleeing counts than roaming while the prey runs: with the target straight behind
// the lion the prey runs straight away; with the target off to one side it runs away at an angle
// toward it.
constexpr float kFleeWeight = 1.5f;
// The slowest a prey goes while it turns, as a part of its speed.
constexpr float kMinTurningSpeed = 0.25f;
constexpr float kTinyDistance = 1e-4f;
// How far ahead a prey looks for a clear way, in seconds of its speed, and within what bounds.
constexpr float kLookAheadSeconds = 0.6f;
constexpr float kShortestLook = 2.0f, kLongestLook = 5.0f;
// How far inside the terrain's edge a prey keeps its way, world units.
constexpr float kEdgeRoom = 2.0f;
// The turns tried, each to both sides, when the way ahead is blocked, degrees.
constexpr float kDetours[] = {20.0f, 40.0f, 60.0f, 80.0f, 100.0f, 125.0f, 150.0f};
// How far round a point the open ground is looked for, and how far a prey goes before it looks
// again where the open ground it found holds no way of its, world units.
constexpr float kWidestOpenGround = 10.0f;
constexpr float kLookAgainAfter = 1.0f;
// How far inside the open ground's edge a way's ends must be: for the rounding of the points
// wayIsClear works out along it, world units.
constexpr float kRounding = 1e-3f;

Vec2 ground(Vec3 v) {
    return {v.x, v.z};
}

Vec2 unitOrZero(Vec2 v) {
    const float length = glm::length(v);
    return length > kTinyDistance ? v / length : Vec2(0.0f);
}

Vec2 turned(Vec2 v, float degrees) {
    const float a = glm::radians(degrees);
    // A positive heading turns from +z toward +x.
    return {v.x * portable::cos(a) + v.y * portable::sin(a), v.y * portable::cos(a) - v.x * portable::sin(a)};
}

bool wayIsClear(Vec2 here, Vec2 direction, float ahead, const Surroundings& around) {
    const Vec2 end = here + direction * ahead;
    if (around.obstacles && !around.obstacles->clearPath(here, end, around.bodyRadius)) return false;
    if (!around.terrain) return true;
    const Terrain& ground = *around.terrain;
    const Vec3 inside = ground.clampInside({end.x, 0.0f, end.y}, kEdgeRoom);
    if (inside.x != end.x || inside.z != end.y) return false;  // the edge of the level is a wall too
    const Vec2 middle = here + direction * (0.5f * ahead);
    return ground.walkable(middle.x, middle.y) && ground.walkable(end.x, end.y);
}

// Whether two values are the same to the bit (zeros' signs included), as a function's answers
// for them are.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The world rotation of `body`'s parent, or none.
Quat parentTurnOf(const SceneObject& body) {
    return body.parent() ? body.parent()->rotation() : Quat{1, 0, 0, 0};
}

// The signed turn from heading `from` to heading `to`, -180..180 degrees.
float turnBetween(float from, float to) {
    const float d = wrapDegrees(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

}  // namespace

bool AI::decideToRun(Vec3 here, const SceneObject* threat, const AiTuning& tuning) const {
    if (!threat) return false;
    const float distance = glm::length(ground(threat->position() - here));
    if (distance < tuning.alertDistance) return true;
    if (distance > tuning.calmDistance) return false;
    return fleeing();
}

bool AI::lookAround(Vec2 here, Vec2 wanted, float ahead, const Surroundings& around) {
    const Terrain* terrain = around.terrain;
    const ObstacleMap* obstacles = around.obstacles;
    const std::uint64_t terrainRevision = terrain ? terrain->revision() : 0;
    const Vec3 terrainAt = terrain ? terrain->object().position() : Vec3(0.0f);
    const std::uint64_t obstaclesRevision = obstacles ? obstacles->revision() : 0;
    if (open_.radius >= 0.0f && open_.terrain == terrain && open_.obstacles == obstacles &&
        open_.bodyRadius == around.bodyRadius && open_.terrainRevision == terrainRevision &&
        open_.obstaclesRevision == obstaclesRevision && open_.terrainAt == terrainAt) {
        // Kept while the way ahead lies in it, or while the prey is still near where it was
        // found too small.
        const Vec2 end = here + wanted * ahead;
        if (within(open_, here) && within(open_, end)) return true;
        const Vec2 off = here - open_.centre;
        if (glm::dot(off, off) < kLookAgainAfter * kLookAgainAfter) return false;
    }
    // Round the middle of the way ahead, where the ways of the next steps mostly lie too.
    const Vec2 centre = here + wanted * (0.5f * ahead);
    float radius = kWidestOpenGround;
    if (obstacles) radius = obstacles->clearReach(centre, around.bodyRadius, radius);
    // Ground too small for this way is not worth a look at the terrain's cells.
    if (radius < 0.5f * ahead + kRounding) radius = 0.0f;
    if (terrain && radius > 0.0f)
        radius = std::min({radius, terrain->insideReach(centre.x, centre.y, kEdgeRoom),
                           terrain->walkableReach(centre.x, centre.y, radius)});
    open_ = {centre,   radius, terrain, obstacles, around.bodyRadius, terrainRevision, obstaclesRevision,
             terrainAt};
    return false;
}

bool AI::within(const OpenGround& open, Vec2 point) {
    const Vec2 off = point - open.centre;
    const float room = open.radius - kRounding;
    return room > 0.0f && glm::dot(off, off) <= room * room;
}

bool AI::openWay(Vec2 here, Vec2 direction, float ahead) const {
    // The way's middle, which wayIsClear looks at too, lies between its ends.
    return within(open_, here) && within(open_, here + direction * ahead);
}

Vec2 AI::clearWay(Vec2 here, Vec2 wanted, float ahead, const Surroundings& around) {
    if (lookAround(here, wanted, ahead, around) || openWay(here, wanted, ahead) ||
        wayIsClear(here, wanted, ahead, around))
        return wanted;
    for (const float detour : kDetours)
        for (const float side : {turnSide_, -turnSide_}) {
            const Vec2 way = turned(wanted, side * detour);
            if (!openWay(here, way, ahead) && !wayIsClear(here, way, ahead, around)) continue;
            turnSide_ = side;
            return way;
        }
    return wanted;  // boxed in: push on, and let the ground system hold it back
}

void AI::step(SceneObject& body, const AiTuning& tuning, const SceneObject* threat,
              const Surroundings& around, float dt) {
    const Vec3 here = body.position();
    const SceneObject* target = memory_.getObject(kTargetItem, targetPlace_).get();
    const bool running = target && decideToRun(here, threat, tuning);
    memory_.setBool(kRunItem, running, runPlace_);
    if (!target) return;

    Vec2 wanted = unitOrZero(ground(target->position() - here));
    if (running) {
        const Vec2 away = unitOrZero(ground(here - threat->position()));
        const Vec2 blended = unitOrZero(wanted + kFleeWeight * away);
        wanted = blended == Vec2(0.0f) ? away : blended;
    }
    if (wanted == Vec2(0.0f)) return;  // standing on the target
    const float speed = running ? tuning.runSpeed : tuning.walkSpeed;
    wanted = clearWay(ground(here), wanted,
                      std::clamp(speed * kLookAheadSeconds, kShortestLook, kLongestLook), around);

    const float heading = body.rotation() == turnedTo_ ? heading_ : body.heading();
    const float turn = turnBetween(heading, glm::degrees(portable::atan2(wanted.x, wanted.y)));
    const float maxTurn = tuning.turnRate * dt;
    const float turned = std::clamp(turn, -maxTurn, maxTurn);
    const float newHeading = heading + turned;
    // Still to turn after this step; mostly nothing, whose cosine is 1.
    const float left = turn - turned;
    const float facing = std::max(kMinTurningSpeed, left == 0.0f ? 1.0f : portable::cos(glm::radians(left)));
    const float distance = speed * facing * dt;
    // angleAxis(newHeading, kWorldUp), whose half turn's sine and cosine give the way it faces.
    const float half = glm::radians(newHeading) * 0.5f;
    const bool sameTurn = turn_.known && sameBits(half, turn_.half);
    if (!sameTurn) {
        turn_.half = half;
        portable::sincos(half, turn_.sine, turn_.cosine);
        turn_.known = true;
    }
    const float s = turn_.sine, c = turn_.cosine;
    if (!sameTurn || &body != turn_.body || body.parent() != turn_.parent ||
        !sameBits(body.localRotation(), turn_.local) || !sameBits(parentTurnOf(body), turn_.parentTurn)) {
        body.setRotation(Quat{c, kWorldUp.x * s, kWorldUp.y * s, kWorldUp.z * s});
        turn_.body = &body;
        turn_.parent = body.parent();
        turn_.local = body.localRotation();
        turn_.parentTurn = parentTurnOf(body);
    }
    body.setPosition(here + Vec3{2.0f * s * c, 0.0f, c * c - s * s} * distance);
    heading_ = wrapDegrees(newHeading);
    turnedTo_ = body.rotation();
}

}  // namespace prowl
