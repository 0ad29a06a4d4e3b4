#include "platform/physics/ObstacleMap.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <iterator>

#include "platform/physics/Obstacle.h"

namespace prowl {
namespace {

constexpr float kTiny = 1e-6f;
// The grid is at most this many cells across; a wider spread of obstacles gets wider cells.
constexpr float kMostCellsAcross = 256.0f;

// Farther out than this, or wider, an obstacle is no prop of a level, world units.
constexpr float kFarthest = 1e6f;

// A pillar with numbers a damaged prop could give it (not finite, a negative size, far out of any
// level) is left out.
bool sound(const ObstacleMap::Pillar& p) {
    const float all[] = {p.centre.x, p.centre.y, p.radius, p.bottom, p.top, p.crownRadius, p.crownBottom};
    return std::all_of(std::begin(all), std::end(all), [](float v) { return std::abs(v) < kFarthest; }) &&
           p.radius >= 0.0f && p.crownRadius >= 0.0f;
}

Vec2 ground(Vec3 v) {
    return {v.x, v.z};
}

// The part 0..1 of the way along a + t (b - a) that stays at least `reach` from `centre`
// (in the ground plane): 1 when the line never comes that near, 0 when it starts inside.
float reachPastCircle(Vec2 a, Vec2 b, Vec2 centre, float reach) {
    const Vec2 d = b - a, f = a - centre;
    const float c = glm::dot(f, f) - reach * reach;
    if (c <= 0.0f) return 0.0f;
    const float aa = glm::dot(d, d);
    if (aa < kTiny) return 1.0f;
    const float half = glm::dot(f, d);
    const float discriminant = half * half - aa * c;
    if (half >= 0.0f || discriminant < 0.0f) return 1.0f;  // heading away, or passing wide
    const float t = (-half - std::sqrt(discriminant)) / aa;
    return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void ObstacleMap::rebuild(const Scene& scene) {
    // Drawn from one count, so no two maps' revisions, nor two of one map, are the same.
    static std::uint64_t lastRevision = 0;
    revision_ = ++lastRevision;
    pillars_.clear();
    scene.each<Obstacle>([&](const Obstacle& o) {
        if (!o.activeAndEnabled()) return;
        const Vec3 at = o.object().position();
        const Vec3 scale = o.object().lossyScale();
        const float across = std::max(std::abs(scale.x), std::abs(scale.z)), up = std::abs(scale.y);
        const Pillar p{ground(at),           o.radius * across,      at.y,
                       at.y + o.height * up, o.crownRadius * across, at.y + o.crownBottom * up};
        if (sound(p)) pillars_.push_back(p);
    });
    cells_.clear();
    columns_ = rows_ = 0;
    if (pillars_.empty()) return;
    Vec2 low{INFINITY}, high{-INFINITY};
    for (const Pillar& p : pillars_) {
        low = glm::min(low, p.centre - p.radius);
        high = glm::max(high, p.centre + p.radius);
    }
    // Crowns reach wider than trunks: a sight line is looked up that much wider.
    widest_ = 0.0f;
    for (const Pillar& p : pillars_) widest_ = std::max(widest_, p.crownRadius - p.radius);
    origin_ = low;
    cellSize_ = std::max(kCellSize, std::max(high.x - low.x, high.y - low.y) / kMostCellsAcross);
    columns_ = static_cast<int>((high.x - low.x) / cellSize_) + 1;
    rows_ = static_cast<int>((high.y - low.y) / cellSize_) + 1;
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    for (std::uint32_t i = 0; i < pillars_.size(); ++i) {
        const Pillar& p = pillars_[i];
        const int cx0 = std::min(static_cast<int>((p.centre.x - p.radius - low.x) / cellSize_), columns_ - 1);
        const int cz0 = std::min(static_cast<int>((p.centre.y - p.radius - low.y) / cellSize_), rows_ - 1);
        const int cx1 = std::min(static_cast<int>((p.centre.x + p.radius - low.x) / cellSize_), columns_ - 1);
        const int cz1 = std::min(static_cast<int>((p.centre.y + p.radius - low.y) / cellSize_), rows_ - 1);
        for (int cz = cz0; cz <= cz1; ++cz)
            for (int cx = cx0; cx <= cx1; ++cx)
                cells_[static_cast<std::size_t>(cellIndex(cx, cz))].push_back(i);
    }
}

std::int64_t ObstacleMap::cellIndex(int cx, int cz) const {
    return static_cast<std::int64_t>(cz) * columns_ + cx;
}

template <class F>
void ObstacleMap::visitNear(Vec2 low, Vec2 high, F&& visit) const {
    if (cells_.empty() || !std::isfinite(low.x + low.y + high.x + high.y)) return;
    // The cell of v, held to -1..count: the floor of the held quotient, which is the held floor,
    // and within -1..count a truncation moved down where it rounded up (no call to floor).
    const auto cell = [&](float v, float o, int count) {
        const float held = std::clamp((v - o) / cellSize_, -1.0f, static_cast<float>(count));
        const int truncated = static_cast<int>(held);
        return static_cast<float>(truncated) > held ? truncated - 1 : truncated;
    };
    const int cx0 = std::max(cell(low.x, origin_.x, columns_), 0),
              cx1 = std::min(cell(high.x, origin_.x, columns_), columns_ - 1);
    const int cz0 = std::max(cell(low.y, origin_.y, rows_), 0),
              cz1 = std::min(cell(high.y, origin_.y, rows_), rows_ - 1);
    for (int cz = cz0; cz <= cz1; ++cz)
        for (int cx = cx0; cx <= cx1; ++cx)
            for (std::uint32_t i : cells_[static_cast<std::size_t>(cellIndex(cx, cz))]) visit(pillars_[i]);
}

bool ObstacleMap::blocks(Vec2 p, float radius) const {
    bool blocked = false;
    visitNear(p - radius, p + radius, [&](const Pillar& pillar) {
        const float reach = pillar.radius + radius;
        blocked = blocked || glm::dot(p - pillar.centre, p - pillar.centre) < reach * reach;
    });
    return blocked;
}

Vec2 ObstacleMap::pushOut(Vec2 p, float radius) const {
    visitNear(p - radius, p + radius, [&](const Pillar& pillar) {
        const Vec2 away = p - pillar.centre;
        const float distance = glm::length(away);
        const float reach = pillar.radius + radius;
        if (distance >= reach) return;
        // Straight out from the centre; from the very centre, out along +x.
        p = pillar.centre + (distance > kTiny ? away / distance : Vec2{1.0f, 0.0f}) * reach;
    });
    return p;
}

float ObstacleMap::clearReach(Vec2 p, float radius, float most) const {
    // Every point within the reach stays this much farther from a pillar than a path must: a path
    // there never comes near enough for the rounding of reachPastCircle to matter.
    constexpr float kMargin = 0.1f;
    float reach = most;
    // A pillar that could hold the reach down has its circle within the box, so a cell the box
    // touches lists it.
    const float look = most + radius + kMargin;
    visitNear(p - look, p + look, [&](const Pillar& pillar) {
        reach = std::min(reach, glm::distance(p, pillar.centre) - pillar.radius - radius - kMargin);
    });
    return std::isfinite(p.x + p.y) ? std::max(0.0f, reach) : 0.0f;
}

bool ObstacleMap::clearPath(Vec2 a, Vec2 b, float radius) const {
    bool clear = true;
    visitNear(glm::min(a, b) - radius, glm::max(a, b) + radius, [&](const Pillar& pillar) {
        clear = clear && reachPastCircle(a, b, pillar.centre, pillar.radius + radius) >= 1.0f;
    });
    return clear;
}

float ObstacleMap::reachAlong(Vec3 from, Vec3 to, float clearance) const {
    float reach = 1.0f;
    const Vec2 a = ground(from), b = ground(to);
    // Where the line meets a cylinder's side, widened by the clearance, it may still pass over it.
    const auto meet = [&](Vec2 centre, float radius, float bottom, float top) {
        // A line that starts inside cannot be kept clear of it; it counts what it meets ahead.
        if (glm::distance(a, centre) < radius + clearance) return;
        const float t = reachPastCircle(a, b, centre, radius + clearance);
        const float y = from.y + (to.y - from.y) * t;
        if (t < reach && y <= top + clearance && y >= bottom - clearance) reach = t;
    };
    const float wide = clearance + widest_;
    visitNear(glm::min(a, b) - wide, glm::max(a, b) + wide, [&](const Pillar& pillar) {
        meet(pillar.centre, pillar.radius, pillar.bottom, pillar.top);
        if (pillar.crownRadius > 0.0f)
            meet(pillar.centre, pillar.crownRadius, pillar.crownBottom, pillar.top);
    });
    return reach;
}

void ObstacleSystem::sceneLoaded(Scene& scene) {
    map_.rebuild(scene);
    scene_ = &scene;
    count_ = scene.countOf<Obstacle>();
}

void ObstacleSystem::step(Scene& scene) {
    if (&scene != scene_ || scene.countOf<Obstacle>() != count_) sceneLoaded(scene);
}

}  // namespace prowl
