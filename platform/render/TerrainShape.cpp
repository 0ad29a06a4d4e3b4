#include "platform/render/TerrainShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace prowl {
namespace {

constexpr float kSkirtDepth = 30.0f;      // how far the edge hangs down, world units
constexpr float kColorVariation = 0.03f;  // +- share of brightness between neighbouring triangles
constexpr float kSkirtShade = 0.7f;

// A steady pseudo-random brightness per triangle, from its cell and half.
float variation(int i, int j, int half) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^ static_cast<std::uint32_t>(j) * 19349663u ^
                      static_cast<std::uint32_t>(half) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 1.0f + kColorVariation * (static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f);
}

// Rounded to the nearest byte: -127..127 for a unit vector's component, 0..255 for a colour's.
std::int8_t signedByte(float value) {
    return static_cast<std::int8_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 127.0f));
}
std::uint8_t unitByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void triangle(TerrainMesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 color) {
    Vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    n = length > 0.0f ? n / length : Vec3{0.0f, 1.0f, 0.0f};
    // The three corners share the normal and the colour: packed once.
    TerrainVertex v = TerrainVertex::of(a, n, color);
    mesh.vertices.push_back(v);
    v.position = b;
    mesh.vertices.push_back(v);
    v.position = c;
    mesh.vertices.push_back(v);
}

}  // namespace

TerrainVertex TerrainVertex::of(Vec3 position, Vec3 normal, Vec3 color) {
    return {position,
            {signedByte(normal.x), signedByte(normal.y), signedByte(normal.z), 0},
            {unitByte(color.r), unitByte(color.g), unitByte(color.b), 255}};
}

Vec3 TerrainVertex::unitNormal() const {
    return glm::normalize(Vec3{normal[0], normal[1], normal[2]});
}

Vec3 TerrainVertex::rgb() const {
    return Vec3{color[0], color[1], color[2]} / 255.0f;
}

const TerrainMesh& TerrainShape::meshOf(const Terrain& terrain) {
    const bool same = terrain.handle() == terrain_ && terrain.def() == def_ && !mesh_.vertices.empty() &&
                      terrain.vertex(0, 0) == mesh_.vertices.front().position;
    if (!same) rebuild(terrain);
    return mesh_;
}

void TerrainShape::rebuild(const Terrain& terrain) {
    terrain_ = terrain.handle();
    def_ = terrain.def();
    const std::uint64_t revision = mesh_.revision + 1;
    mesh_ = {};
    mesh_.revision = revision;

    const int resolution = terrain.resolution();
    const int step = (resolution + kMaxDrawnCells - 1) / kMaxDrawnCells;
    const int chunk = step * kChunkCells;
    // Every vertex of the grid worked out once; each is a corner of up to four cells and a skirt.
    const auto row = static_cast<std::size_t>(resolution) + 1;
    std::vector<Vec3> grid(row * row);
    for (int j = 0; j <= resolution; ++j)
        for (int i = 0; i <= resolution; ++i)
            grid[static_cast<std::size_t>(j) * row + static_cast<std::size_t>(i)] = terrain.vertex(i, j);
    auto at = [&](int i, int j) {
        return grid[static_cast<std::size_t>(std::min(j, resolution)) * row +
                    static_cast<std::size_t>(std::min(i, resolution))];
    };
    const std::optional<float> water = terrain.waterHeight();
    auto underWater = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        return water && std::min(std::min(a.y, b.y), std::min(c.y, d.y)) < *water;
    };
    // Six vertices a drawn cell, a cell under water and a skirt's segment, reserved at once: grown
    // by doubling, the mesh would pass through copies of half its size on the first frame.
    const int drawn = (resolution + step - 1) / step;
    std::size_t wet = 0;
    if (water)
        for (int j = 0; j < resolution; j += step)
            for (int i = 0; i < resolution; i += step)
                wet +=
                    underWater(at(i, j), at(i + step, j), at(i + step, j + step), at(i, j + step)) ? 1u : 0u;
    mesh_.vertices.reserve(6u *
                           (static_cast<std::size_t>(drawn) * static_cast<std::size_t>(drawn + 4) + wet));
    auto colorAt = [&](Vec3 a, Vec3 b, Vec3 c, int i, int j, int half) {
        const Vec3 centre = (a + b + c) / 3.0f;
        return terrain.colorAt(centre.x, centre.z) * variation(i, j, half);
    };
    // The lake's surface: a flat square over every cell with a corner under it; the ground that
    // rises through it draws the shoreline.
    auto waterOver = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, int i, int j) {
        if (!underWater(a, b, c, d)) return;
        const auto level = [&](Vec3 p) { return Vec3{p.x, *water, p.z}; };
        const Vec3 color = terrain.def().waterColor * variation(i, j, 2);
        triangle(mesh_, level(a), level(c), level(b), color);
        triangle(mesh_, level(a), level(d), level(c), color);
    };
    for (int cj = 0; cj < resolution; cj += chunk) {
        for (int ci = 0; ci < resolution; ci += chunk) {
            const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
            for (int j = cj; j < std::min(cj + chunk, resolution); j += step) {
                for (int i = ci; i < std::min(ci + chunk, resolution); i += step) {
                    // Split along the diagonal from the low corner (i, j) to the high one, as heightAt is.
                    const Vec3 a = at(i, j), b = at(i + step, j), c = at(i + step, j + step),
                               d = at(i, j + step);
                    triangle(mesh_, a, c, b, colorAt(a, c, b, i, j, 0));
                    triangle(mesh_, a, d, c, colorAt(a, d, c, i, j, 1));
                    waterOver(a, b, c, d, i, j);
                }
            }
            closeChunk(first);
        }
    }

    // The skirt: each edge segment p -> q hangs down as a wall, taken in the order that makes it
    // face out of the square; one chunk per side.
    const Vec3 drop{0.0f, -kSkirtDepth, 0.0f};
    const Vec3 shade = terrain.def().lowColor * kSkirtShade;
    auto wall = [&](Vec3 p, Vec3 q) {
        triangle(mesh_, p, q, q + drop, shade);
        triangle(mesh_, p, q + drop, p + drop, shade);
    };
    auto side = [&](auto edge) {
        const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (int k = 0; k < resolution; k += step) edge(k, std::min(k + step, resolution));
        closeChunk(first);
    };
    side([&](int k, int next) { wall(at(k, 0), at(next, 0)); });
    side([&](int k, int next) { wall(at(resolution, k), at(resolution, next)); });
    side([&](int k, int next) { wall(at(next, resolution), at(k, resolution)); });
    side([&](int k, int next) { wall(at(0, next), at(0, k)); });
}

void TerrainShape::closeChunk(std::uint32_t first) {
    const auto end = static_cast<std::uint32_t>(mesh_.vertices.size());
    if (end == first) return;
    Vec3 low{INFINITY}, high{-INFINITY};
    for (std::uint32_t v = first; v < end; ++v) {
        low = glm::min(low, mesh_.vertices[v].position);
        high = glm::max(high, mesh_.vertices[v].position);
    }
    mesh_.chunks.push_back({{first, end - first}, low, high});
}

}  // namespace prowl
