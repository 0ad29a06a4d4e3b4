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
// Colours: lowColor at baseHeight, highColor at the hill tops, blended by height (colorAt).
//
// Content: {"class": "Terrain", "size": 160, "resolution": 64, "baseHeight": 0, "hillsAmplitude": 6,
// "hillsScale": 35, "seed": 7, "flatAreas": [[0, 0, 20]], "lowColor": [0.45, 0.62, 0.25]}.

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace prowl {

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
};

class Terrain : public Component {
public:
    static constexpr std::string_view kClassName = "Terrain";
    static constexpr int kMaxResolution = 1024;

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

    float size() const { return def_.size; }
    int resolution() const { return def_.resolution; }
    // The ground's world height under world (x, z); a point outside the square takes the height of
    // the nearest point of its edge.
    float heightAt(float x, float z) const;
    // The unit normal of the ground triangle under world (x, z), pointing up.
    Vec3 normalAt(float x, float z) const;
    // The ground colour under world (x, z).
    Vec3 colorAt(float x, float z) const;
    // Grid vertex (i, j), 0..resolution each, i along x and j along z, in world space.
    Vec3 vertex(int i, int j) const;

    // Whether world (x, z) lies on the square.
    bool contains(float x, float z) const;
    // `p` with x and z moved onto the square, at least `margin` inside its edge (y unchanged).
    Vec3 clampInside(Vec3 p, float margin) const;

private:
    struct Cell {
        int i, j;      // the cell's low corner
        float fu, fv;  // where in the cell, 0..1 along x and z
    };
    const std::vector<float>& heights() const;
    float generatedHeight(float localX, float localZ) const;
    Cell cellAt(float x, float z) const;
    float gridHeight(int i, int j) const {
        return heights()[static_cast<std::size_t>(j * (def_.resolution + 1) + i)];
    }
    float cellSize() const { return def_.size / static_cast<float>(def_.resolution); }
    Vec3 origin() const;

    TerrainDef def_;
    // Generated on first use after a change of the parameters.
    mutable std::vector<float> heights_;
    mutable bool stale_ = true;
};

}  // namespace prowl
