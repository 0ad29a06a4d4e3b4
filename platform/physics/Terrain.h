#pragma once
// Terrain: the ground of a level, a height field over a square.
//
// The square is `size` world units across, centred on the terrain object's x and z; heights are
// measured from the object's y (its rotation and scale are not used). Its surface is a grid of
// `resolution` x `resolution` cells whose (resolution + 1)^2 vertices are generated from the
// parameters below; each cell is two flat triangles split along the diagonal from its low-x, low-z
// corner to its high-x, high-z corner. heightAt and normalAt follow those triangles exactly, so a
// renderer that draws the grid of vertex() with the same split shows the ground things stand on.
//
// Generation: heights = baseHeight + hillsAmplitude x n, with n in 0..1 a smooth noise of the seed
// whose hills are about hillsScale apart. Each flat area [x, z, radius] (terrain-local x and z) is
// flattened to baseHeight within its radius and blends back into the hills over half a radius more.
// Landforms are laid over that: ridges, walls, hills and hollows (Landform below). Where raised
// ones overlap the highest counts, where sunken ones do the deepest, so a river drawn as several
// segments has no pits at its bends and a wall's scree slope blends into the wall's foot.
// Colours: lowColor at baseHeight, highColor at the hill tops, blended by height (colorAt).
//
// Water: with a waterLevel, the ground below that height (terrain-local) is under a lake's flat
// surface, drawn in waterColor, with shoreColor on the banks up to shoreRise above it (a water
// level below every bed leaves a dry river its sandy colour). Nothing walks where the water is
// deeper than kWadingDepth; the prey keep off ground steeper than kSteepestWalk as well (walkable).
//
// Content: {"class": "Terrain", "size": 160, "resolution": 64, "baseHeight": 0, "hillsAmplitude": 6,
// "hillsScale": 35, "seed": 7, "flatAreas": [[0, 0, 20]], "lowColor": [0.45, 0.62, 0.25],
// "landforms": [{"from": [40, -60], "to": [40, 60], "radius": 6, "slope": 10, "height": 12}],
// "waterLevel": -1}.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace prowl {

// A raised or sunken shape on the ground along the segment from `from` to `to` (terrain-local x
// and z; the same point twice for a round hill or pond). Within `radius` of the segment the ground
// is `height` higher (lower when negative); over the next `slope` units it eases back to the
// ground around, so a short slope makes a cliff and a long one a ramp.
struct Landform {
    Vec2 from{0.0f};
    Vec2 to{0.0f};
    float radius = 0.0f;  // world units, 0 or more
    float slope = 10.0f;  // world units, more than 0
    float height = 0.0f;  // world units
    bool operator==(const Landform&) const = default;
};

struct TerrainDef {
    float size = 100.0f;  // side of the square, world units
    int resolution = 64;  // cells along each side, 1 to kMaxResolution
    float baseHeight = 0.0f;
    float hillsAmplitude = 0.0f;
    float hillsScale = 30.0f;  // world units between hill tops, more than 0
    int seed = 0;
    std::vector<Vec3> flatAreas{};  // [x, z, radius]
    Vec3 lowColor{0.47f, 0.64f, 0.27f};
    Vec3 highColor{0.62f, 0.55f, 0.36f};
    std::vector<Landform> landforms{};
    std::optional<float> waterLevel{};  // terrain-local height of the water's surface; none: dry
    Vec3 waterColor{0.2f, 0.42f, 0.55f};
    Vec3 shoreColor{0.72f, 0.66f, 0.48f};
    float shoreRise = 0.8f;  // how high above the water the banks take the shore's colour, more than 0
    bool operator==(const TerrainDef&) const = default;
};

class Terrain : public Component {
  public:
    static constexpr std::string_view kClassName = "Terrain";
    static constexpr int kMaxResolution = 1024;
    // The deepest water an animal wades through, world units.
    static constexpr float kWadingDepth = 0.3f;
    // The steepest ground an animal walks up, degrees from level.
    static constexpr float kSteepestWalk = 40.0f;

    Terrain() = default;
    // Throws std::invalid_argument naming the field for a value out of range.
    explicit Terrain(TerrainDef def) { setDef(std::move(def)); }
    const TerrainDef& def() const { return def_; }
    void setDef(TerrainDef def);

    // Content setters; each throws std::invalid_argument naming the field for a value out of range.
    void setSize(float size);
    void setResolution(int resolution);
    void setBaseHeight(float height);
    void setHillsAmplitude(float amplitude);
    void setHillsScale(float scale);
    void setSeed(int seed);
    void setFlatAreas(const std::vector<Vec3>& areas);
    void setLowColor(Vec3 color) { def_.lowColor = color; }
    void setHighColor(Vec3 color) { def_.highColor = color; }
    void setLandforms(const std::vector<Landform>& landforms);
    void setWaterLevel(float level);
    void setWaterColor(Vec3 color) { def_.waterColor = color; }
    void setShoreColor(Vec3 color) { def_.shoreColor = color; }
    void setShoreRise(float rise);

    float size() const { return def_.size; }
    int resolution() const { return def_.resolution; }
    // The ground's world height under world (x, z); a point outside the square takes the height of
    // the nearest point of its edge.
    float heightAt(float x, float z) const;
    // The unit normal of the ground triangle under world (x, z), pointing up.
    Vec3 normalAt(float x, float z) const;
    // The ground colour under world (x, z).
    Vec3 colorAt(float x, float z) const;
    // The world height of the water's surface, when the terrain has water.
    std::optional<float> waterHeight() const;
    // How deep the water stands over the ground at world (x, z); 0 on dry ground.
    float waterDepthAt(float x, float z) const;
    // Whether the prey may go to world (x, z): neither into deep water nor up a cliff.
    bool walkable(float x, float z) const;
    // A world height that heightAt gives nothing above anywhere in the box from world (x0, z0) to
    // (x1, z1), x0 <= x1 and z0 <= z1: the highest corner of the cells under it, and a little more,
    // for the rounding of heightAt's sums. A point outside the square counts its edge's cells.
    float ceilingOver(float x0, float z0, float x1, float z1) const;
    // Grid vertex (i, j), 0..resolution each, i along x and j along z, in world space.
    Vec3 vertex(int i, int j) const;

    // Whether world (x, z) lies on the square.
    bool contains(float x, float z) const;
    // `p` with x and z moved onto the square, at least `margin` inside its edge (y unchanged).
    Vec3 clampInside(Vec3 p, float margin) const;

    // For questions asked again and again round one place: a distance from world (x, z), at most
    // `most`, within which walkable says yes everywhere, or 0. It counts the cells round the point
    // and rounds down by a few of them, so it may say less than there is, never more.
    float walkableReach(float x, float z, float most) const;
    // A distance from world (x, z) within which clampInside(p, margin) leaves every point where it
    // is, or 0.
    float insideReach(float x, float z, float margin) const;
    // Moves on whenever an answer about the ground may change: new heights or another water level.
    // The terrain's object moving shows in its position instead.
    std::uint64_t revision() const {
        heights();
        return revision_;
    }

  private:
    struct Cell {
        int i, j;      // the cell's low corner
        float fu, fv;  // where in the cell, 0..1 along x and z
    };
    const std::vector<float>& heights() const { return stale_ ? generateHeights() : heights_; }
    const std::vector<float>& generateHeights() const;
    // What the queries need of a cell that its corners decide, worked out with the heights.
    struct CellSummary {
        float lowest, highest;            // terrain-local, of its corners
        bool lowerUpright, upperUpright;  // each triangle's slope is walkable (fu >= fv: lower)
    };
    // Far more than the rounding of a query's few float steps at these magnitudes, far less than
    // any height that matters to a walker.
    static float slackFor(float a, float b, float c, float d);
    float generatedHeight(float localX, float localZ) const;
    float hillsAt(float localX, float localZ) const;
    float landformsAt(float localX, float localZ) const;
    // The heights at a cell's corners: low and high x, low and high z.
    struct Corners {
        float h00, h10, h01, h11;
    };
    // The cell under world (x, z) and the heights at its corners; `h` is heights(), which keeps
    // the half size and cell size these use up to date.
    Cell cellAt(Vec3 origin, float x, float z) const;
    Corners cornersOf(const std::vector<float>& h, const Cell& c) const;
    // Terrain-local height and the unit normal at a point of the cell.
    static float heightIn(const Cell& c, const Corners& h);
    Vec3 normalIn(const Cell& c, const Corners& h) const;
    float gridHeight(int i, int j) const {
        return heights()[static_cast<std::size_t>(j * (def_.resolution + 1) + i)];
    }
    float cellSize() const { return def_.size / static_cast<float>(def_.resolution); }
    Vec3 origin() const;

    TerrainDef def_;
    // Generated on first use after a change of the parameters.
    mutable std::vector<float> heights_;
    mutable std::vector<CellSummary> summaries_;
    mutable bool stale_ = true;
    // Half the size and cellSize(), worked out with the heights.
    mutable float half_ = 0.0f, cell_ = 1.0f;
    mutable std::uint64_t revision_ = 0;
};

}  // namespace prowl
