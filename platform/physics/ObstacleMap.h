#pragma once
// ObstacleMap: where a scene's obstacles stand, as upright cylinders ("pillars") sorted into a
// grid of square cells, so that questions about a point or a short line look at a few pillars
// only. ObstacleSystem keeps it up to date (frame order step 3, before the AI), and the world
// provides it to the systems and behaviours that ask (Engine::findService<ObstacleMap>()).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace prowl {

class ObstacleMap {
  public:
    static constexpr std::string_view kServiceName = "ObstacleMap";  // as the engine names it
    struct Pillar {
        Vec2 centre{0.0f};  // world x, z
        float radius = 0.0f;
        float bottom = 0.0f, top = 0.0f;  // world y
        float crownRadius = 0.0f;         // 0: none
        float crownBottom = 0.0f;         // world y
    };

    // Reads every enabled Obstacle on an active object of `scene`.
    void rebuild(const Scene& scene);
    const std::vector<Pillar>& pillars() const { return pillars_; }

    // Whether a body of `radius` standing at ground point `p` overlaps a pillar.
    bool blocks(Vec2 p, float radius) const;
    // `p` moved out of every pillar a body of `radius` would overlap there, the shortest way.
    Vec2 pushOut(Vec2 p, float radius) const;
    // Whether a body of `radius` can go straight from `a` to `b` without touching a pillar.
    bool clearPath(Vec2 a, Vec2 b, float radius) const;
    // For questions asked again and again round one place: a distance from ground point `p`, at
    // most `most`, within which clearPath says yes for a body of `radius` between any two points,
    // or 0. It keeps a margin from every pillar, so it may say less than there is, never more.
    float clearReach(Vec2 p, float radius, float most) const;
    // Moves on with every rebuild: what was worked out from the map holds while this stays.
    std::uint64_t revision() const { return revision_; }
    // How far, as a part 0..1 of the way from `from` to `to`, the line gets before it comes within
    // `clearance` of a pillar or its crown (sides and top); 1 when it never does. A pillar the line
    // starts within does not count.
    float reachAlong(Vec3 from, Vec3 to, float clearance) const;

    // Width of a grid cell, world units (wider when the obstacles spread very far).
    static constexpr float kCellSize = 4.0f;

  private:
    // Calls visit(pillar) for every pillar entered in a cell that the box [low, high] touches
    // (a pillar may come more than once).
    template <class F>
    void visitNear(Vec2 low, Vec2 high, F&& visit) const;
    std::int64_t cellIndex(int cx, int cz) const;

    std::vector<Pillar> pillars_;
    Vec2 origin_{0.0f};
    float widest_ = 0.0f;  // how much wider than its trunk the widest crown is
    float cellSize_ = kCellSize;
    int columns_ = 0, rows_ = 0;
    std::vector<std::vector<std::uint32_t>> cells_;
    std::uint64_t revision_ = 0;
};

// Rebuilds the world's ObstacleMap when a scene is loaded and whenever obstacles come or go.
class ObstacleSystem : public System {
  public:
    explicit ObstacleSystem(ObstacleMap& map) : map_(map) {}
    void step(Scene& scene) override;
    void sceneLoaded(Scene& scene) override;

  private:
    ObstacleMap& map_;
    const Scene* scene_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace prowl
