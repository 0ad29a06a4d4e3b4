#include "platform/physics/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine/PortableMath.h"
#include "platform/engine/SceneObject.h"

namespace prowl {
namespace {

// Octaves of the hill noise, each twice as fine and half as high as the one before.
constexpr int kOctaves = 3;
// A flat area blends back into the hills over this fraction of its radius beyond it.
constexpr float kFlatBorder = 0.5f;

[[noreturn]] void reject(const char* field, const std::string& rule, float found) {
    throw std::invalid_argument(std::string("Terrain.") + field + " must be " + rule + ", found " +
                                std::to_string(found));
}

float checkedFinite(float v, const char* field) {
    if (!std::isfinite(v)) reject(field, "a finite number", v);
    return v;
}

float checkedPositive(float v, const char* field) {
    // NaN compares false with everything, so the test against 0 alone would let it through.
    if (!std::isfinite(v) || v <= 0.0f) reject(field, "a finite number above 0", v);
    return v;
}

// A well-mixed 32-bit hash of a lattice point, the same on every platform.
std::uint32_t hash(std::int32_t seed, std::int32_t x, std::int32_t z) {
    // Unsigned products wrap by definition, where signed ones would overflow; negative coordinates
    // convert to large unsigned values.
    std::uint32_t h = static_cast<std::uint32_t>(seed) * 0x9e3779b9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
    h = (h ^ (h >> 13)) * 0xc2b2ae35u;
    h ^= static_cast<std::uint32_t>(z) * 0x27d4eb2fu;
    h = (h ^ (h >> 15)) * 0x85ebca6bu;
    return h ^ (h >> 16);
}

float lattice(std::int32_t seed, std::int32_t x, std::int32_t z) {
    // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return static_cast<float>(hash(seed, x, z) >> 8) / static_cast<float>(1u << 24);
}

// Eases from 0 to 1 with no slope at either end, so blends join without a crease: 0.25 gives
// 0.0625 x 2.5 = 0.15625. Expects t within 0..1.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // The clamp keeps the nearest point between the ends: for a (0, 0), b (10, 0) and p (13, 4), t
    // is 1.3, cut to 1, and the distance is 5. A segment of no length takes t = 0, which avoids 0
    // / 0 and measures to the point a.
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + t * ab);
}

// Value noise in 0..1 with one lattice point per unit.
float valueNoise(std::int32_t seed, float x, float z) {
    // The cast alone would round towards 0 and pick the wrong cell below 0; floor puts -0.25 in
    // cell -1, at 0.75 of its width.
    const float fx = std::floor(x);
    const float fz = std::floor(z);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iz = static_cast<std::int32_t>(fz);
    const float u = smooth(x - fx);
    const float v = smooth(z - fz);
    const float low = glm::mix(lattice(seed, ix, iz), lattice(seed, ix + 1, iz), u);
    const float high = glm::mix(lattice(seed, ix, iz + 1), lattice(seed, ix + 1, iz + 1), u);
    return glm::mix(low, high, v);
}

}  // namespace

// Installs the whole definition first, then runs its fields through the setters for their checks.
// The seed and the colours have no check.
void Terrain::setDef(TerrainDef def) {
    TerrainDef previous = std::move(def_);
    def_ = std::move(def);
    try {
        setSize(def_.size);
        setResolution(def_.resolution);
        setBaseHeight(def_.baseHeight);
        setHillsAmplitude(def_.hillsAmplitude);
        setHillsScale(def_.hillsScale);
        setFlatAreas(def_.flatAreas);
        setLandforms(def_.landforms);
        // An absent level stays absent, so a definition can also take the water away, which
        // setWaterLevel cannot.
        if (def_.waterLevel) setWaterLevel(*def_.waterLevel);
        setShoreRise(def_.shoreRise);
    } catch (...) {
        def_ = std::move(previous);  // a rejected definition changes nothing
        throw;
    }
    stale_ = true;
}

void Terrain::setSize(float size) {
    // Above 0 because cellSize, a divisor in cellAt, derives from it.
    def_.size = checkedPositive(size, "size");
    stale_ = true;
}

void Terrain::setResolution(int resolution) {
    if (resolution < 1 || resolution > kMaxResolution)
        reject("resolution", "a whole number from 1 to " + std::to_string(kMaxResolution),
               static_cast<float>(resolution));
    def_.resolution = resolution;
    stale_ = true;
}

void Terrain::setBaseHeight(float height) {
    def_.baseHeight = checkedFinite(height, "baseHeight");
    stale_ = true;
}

void Terrain::setHillsAmplitude(float amplitude) {
    // A negative amplitude is accepted and turns the hills into hollows; colorAt divides by it, so
    // its blend still runs from 0 to 1.
    def_.hillsAmplitude = checkedFinite(amplitude, "hillsAmplitude");
    stale_ = true;
}

void Terrain::setHillsScale(float scale) {
    def_.hillsScale = checkedPositive(scale, "hillsScale");
    stale_ = true;
}

void Terrain::setSeed(int seed) {
    def_.seed = seed;
    stale_ = true;
}

void Terrain::setFlatAreas(const std::vector<Vec3>& areas) {
    // Every area is checked before the list is stored, so a rejected list leaves the old one in
    // place.
    for (const Vec3& a : areas) {
        checkedFinite(a.x, "flatAreas x");
        checkedFinite(a.y, "flatAreas z");
        if (!std::isfinite(a.z) || a.z < 0.0f)
            reject("flatAreas radius", "a finite number of 0 or more", a.z);
    }
    def_.flatAreas = areas;
    stale_ = true;
}

void Terrain::setLandforms(const std::vector<Landform>& landforms) {
    for (const Landform& l : landforms) {
        checkedFinite(l.from.x, "landforms from");
        checkedFinite(l.from.y, "landforms from");
        checkedFinite(l.to.x, "landforms to");
        checkedFinite(l.to.y, "landforms to");
        if (!std::isfinite(l.radius) || l.radius < 0.0f)
            reject("landforms radius", "a finite number of 0 or more", l.radius);
        // landformsAt divides by the slope, so 0 is refused even for a sheer wall.
        checkedPositive(l.slope, "landforms slope");
        checkedFinite(l.height, "landforms height");
    }
    def_.landforms = landforms;
    stale_ = true;
}

void Terrain::setShoreRise(float rise) {
    // Only colorAt uses this value, so the height grid stays valid; the same goes for the water
    // level, which no height depends on.
    def_.shoreRise = checkedPositive(rise, "shoreRise");
}

void Terrain::setWaterLevel(float level) {
    def_.waterLevel = checkedFinite(level, "waterLevel");
    stale_ = true;  // the same heights, but a new revision for what the water decides
}

float Terrain::generatedHeight(float localX, float localZ) const {
    return def_.baseHeight + def_.hillsAmplitude * hillsAt(localX, localZ) + landformsAt(localX, localZ);
}

float Terrain::landformsAt(float localX, float localZ) const {
    // Both start at 0, the untouched ground. A ridge of 12 crossing a river of -3 gives 9 where
    // both are at full strength.
    float highest = 0.0f, deepest = 0.0f;
    for (const Landform& l : def_.landforms) {
        // Negative within the radius, which the clamp below turns into full height. With radius 6,
        // slope 10 and height 12, a point 11 away is 5 beyond, halfway down, and rises 6.
        const float beyond = distanceToSegment({localX, localZ}, l.from, l.to) - l.radius;
        const float rise = l.height * smooth(1.0f - std::clamp(beyond / l.slope, 0.0f, 1.0f));
        highest = std::max(highest, rise);
        deepest = std::min(deepest, rise);
    }
    return highest + deepest;
}

float Terrain::hillsAt(float localX, float localZ) const {
    float noise = 0.0f;
    float weight = 1.0f;
    float weights = 0.0f;
    float frequency = 1.0f / def_.hillsScale;
    for (int octave = 0; octave < kOctaves; ++octave) {
        // Each octave gets its own seed, so the lattice points the octaves share do not repeat the
        // same values.
        noise += weight * valueNoise(def_.seed + octave, localX * frequency, localZ * frequency);
        weights += weight;
        weight *= 0.5f;
        frequency *= 2.0f;
    }
    // Dividing by the weights, 1 + 0.5 + 0.25 = 1.75, brings the sum back to 0..1.
    float hills = noise / weights;
    for (const Vec3& area : def_.flatAreas) {
        const float distance = portable::hypot(localX - area.x, localZ - area.y);
        const float border = kFlatBorder * area.z;
        // For radius 20 the border is 10, so at distance 25 outside is 0.5 and the hills are
        // halved. A radius of 0 has no border to divide by and flattens just its centre point.
        // Overlapping areas multiply, so full flattening by one wins.
        const float outside = border > 0.0f ? std::clamp((distance - area.z) / border, 0.0f, 1.0f)
                                            : (distance <= area.z ? 0.0f : 1.0f);
        hills *= smooth(outside);
    }
    return hills;
}

const std::vector<float>& Terrain::generateHeights() const {
    const int n = def_.resolution + 1;
    const float half = 0.5f * def_.size;
    heights_.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            heights_[static_cast<std::size_t>(j * n + i)] = generatedHeight(
                -half + static_cast<float>(i) * cellSize(), -half + static_cast<float>(j) * cellSize());
    stale_ = false;
    half_ = half;
    cell_ = cellSize();
    // Drawn from one count, so no two terrains' revisions, nor two of one terrain, are the same.
    static std::uint64_t lastRevision = 0;
    revision_ = ++lastRevision;
    static const float kLeastUpright = portable::cos(glm::radians(kSteepestWalk));
    const int cells = def_.resolution;
    summaries_.resize(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells));
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // The same normals walkable would work out at a point of either triangle.
            const Corners h = cornersOf(heights_, {i, j, 0.0f, 0.0f});
            summaries_[static_cast<std::size_t>(j * cells + i)] = {
                std::min({h.h00, h.h10, h.h01, h.h11}), std::max({h.h00, h.h10, h.h01, h.h11}),
                normalIn({i, j, 1.0f, 0.0f}, h).y >= kLeastUpright,
                normalIn({i, j, 0.0f, 1.0f}, h).y >= kLeastUpright};
        }
    return heights_;
}

Vec3 Terrain::origin() const {
    return object().position();
}

Terrain::Cell Terrain::cellAt(Vec3 origin, float x, float z) const {
    const float half = half_;
    const float cell = cell_;
    const float u = (std::clamp(x - origin.x, -half, half) + half) / cell;
    const float v = (std::clamp(z - origin.z, -half, half) + half) / cell;
    const int last = def_.resolution - 1;
    // u and v are 0 or more here, so a truncating cast is their floor (and needs no call to floor).
    const int i = std::clamp(static_cast<int>(u), 0, last);
    const int j = std::clamp(static_cast<int>(v), 0, last);
    return {i, j, std::clamp(u - static_cast<float>(i), 0.0f, 1.0f),
            std::clamp(v - static_cast<float>(j), 0.0f, 1.0f)};
}

Terrain::Corners Terrain::cornersOf(const std::vector<float>& h, const Cell& c) const {
    const auto row = static_cast<std::size_t>(def_.resolution + 1);
    const std::size_t low = static_cast<std::size_t>(c.j) * row + static_cast<std::size_t>(c.i);
    return {h[low], h[low + 1], h[low + row], h[low + row + 1]};
}

float Terrain::heightIn(const Cell& c, const Corners& h) {
    // Both forms give the same height on the diagonal, so the triangles meet without a step. With
    // corners h00 = 0, h10 = 2, h11 = 4, the point (0.75, 0.25) is at 1.5 + 0.5 = 2.
    return c.fu >= c.fv ? h.h00 + c.fu * (h.h10 - h.h00) + c.fv * (h.h11 - h.h10)
                        : h.h00 + c.fv * (h.h01 - h.h00) + c.fu * (h.h11 - h.h01);
}

Vec3 Terrain::normalIn(const Cell& c, const Corners& h) const {
    // The rise across the cell along x and along z, on the triangle the point is on.
    const float riseX = c.fu >= c.fv ? h.h10 - h.h00 : h.h11 - h.h01;
    const float riseZ = c.fu >= c.fv ? h.h11 - h.h10 : h.h01 - h.h00;
    // The slopes are rise / cellSize; scaling the vector by cellSize saves the divisions, and its
    // positive y keeps the normal pointing up.
    return glm::normalize(Vec3{-riseX, cellSize(), -riseZ});
}

float Terrain::heightAt(float x, float z) const {
    const std::vector<float>& h = heights();
    const Vec3 o = origin();
    const Cell c = cellAt(o, x, z);
    return o.y + heightIn(c, cornersOf(h, c));
}

Vec3 Terrain::normalAt(float x, float z) const {
    const std::vector<float>& h = heights();
    const Cell c = cellAt(origin(), x, z);
    return normalIn(c, cornersOf(h, c));
}

Vec3 Terrain::colorAt(float x, float z) const {
    // heightAt and waterHeight, with the object's place looked up once: the terrain's mesh asks
    // for the colour of every triangle.
    const std::vector<float>& h = heights();
    const Vec3 o = origin();
    const Cell c = cellAt(o, x, z);
    const float height = o.y + heightIn(c, cornersOf(h, c));
    const float rise = height - o.y - def_.baseHeight;
    const float t = def_.hillsAmplitude != 0.0f ? std::clamp(rise / def_.hillsAmplitude, 0.0f, 1.0f) : 0.0f;
    const Vec3 land = glm::mix(def_.lowColor, def_.highColor, t);
    if (!def_.waterLevel) return land;
    const float aboveWater = height - (o.y + *def_.waterLevel);
    return glm::mix(def_.shoreColor, land, smooth(std::clamp(aboveWater / def_.shoreRise, 0.0f, 1.0f)));
}

std::optional<float> Terrain::waterHeight() const {
    if (!def_.waterLevel) return std::nullopt;
    return origin().y + *def_.waterLevel;
}

float Terrain::waterDepthAt(float x, float z) const {
    const std::optional<float> water = waterHeight();
    return water ? std::max(0.0f, *water - heightAt(x, z)) : 0.0f;
}

float Terrain::slackFor(float a, float b, float c, float d) {
    return 1e-4f * (1.0f + std::abs(a) + std::abs(b) + std::abs(c) + std::abs(d));
}

bool Terrain::walkable(float x, float z) const {
    // One look at the cell for both questions: its slope, and the water over it.
    const std::vector<float>& h = heights();
    const Vec3 o = origin();
    const Cell c = cellAt(o, x, z);
    const CellSummary& cell = summaries_[static_cast<std::size_t>(c.j * def_.resolution + c.i)];
    if (!(c.fu >= c.fv ? cell.lowerUpright : cell.upperUpright)) return false;
    if (!def_.waterLevel) return true;
    const float level = *def_.waterLevel;
    // Ground well above the water everywhere in the cell: no point of it can be deep.
    if (level - cell.lowest <= kWadingDepth - slackFor(o.y, level, cell.lowest, cell.highest)) return true;
    return std::max(0.0f, (o.y + level) - (o.y + heightIn(c, cornersOf(h, c)))) <= kWadingDepth;
}

float Terrain::ceilingOver(float x0, float z0, float x1, float z1) const {
    heights();  // brings the cells' summaries and sizes up to date
    const Vec3 o = origin();
    // cellAt is the same all the way along x and z, so the cells of every point of the box lie
    // between those of its corners.
    const Cell low = cellAt(o, x0, z0), high = cellAt(o, x1, z1);
    float highest = -INFINITY;
    for (int j = low.j; j <= high.j; ++j)
        for (int i = low.i; i <= high.i; ++i)
            highest =
                std::max(highest, summaries_[static_cast<std::size_t>(j * def_.resolution + i)].highest);
    // A point's height is a blend of its cell's corners, within a few float steps of the highest.
    return o.y + (highest + slackFor(highest, o.y, 0.0f, 0.0f));
}

Vec3 Terrain::vertex(int i, int j) const {
    // An index past a row's end would otherwise read from the next row, or outside the grid.
    i = std::clamp(i, 0, def_.resolution);
    j = std::clamp(j, 0, def_.resolution);
    const Vec3 o = origin();
    const float half = 0.5f * def_.size;
    return {o.x - half + static_cast<float>(i) * cellSize(), o.y + gridHeight(i, j),
            o.z - half + static_cast<float>(j) * cellSize()};
}

bool Terrain::contains(float x, float z) const {
    const Vec3 o = origin();
    const float half = 0.5f * def_.size;
    return std::abs(x - o.x) <= half && std::abs(z - o.z) <= half;
}

float Terrain::walkableReach(float x, float z, float most) const {
    heights();  // brings the cells' summaries and sizes up to date
    const Vec3 o = origin();
    const Cell at = cellAt(o, x, z);
    const int cells = def_.resolution;
    // walkable's yes for every point of a cell: both triangles upright and, with water, the
    // ground well above it by walkable's own test.
    const auto sure = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= cells || j >= cells) return false;
        const CellSummary& s = summaries_[static_cast<std::size_t>(j * cells + i)];
        if (!s.lowerUpright || !s.upperUpright) return false;
        if (!def_.waterLevel) return true;
        const float level = *def_.waterLevel;
        return level - s.lowest <= kWadingDepth - slackFor(o.y, level, s.lowest, s.highest);
    };
    // Rings of sure cells round the point's cell, as many as `most` could need.
    const int wanted = static_cast<int>(std::min(most, 2.0f * half_) / cell_) + 1;
    int clear = 0;  // the rings 0 .. clear - 1 round the cell are all sure
    for (int ring = 0; ring <= wanted; ++ring) {
        bool all = true;
        for (int d = -ring; d <= ring && all; ++d)
            all = sure(at.i + d, at.j - ring) && sure(at.i + d, at.j + ring) && sure(at.i - ring, at.j + d) &&
                  sure(at.i + ring, at.j + d);
        if (!all) break;
        clear = ring + 1;
    }
    if (clear == 0) return 0.0f;
    // The sure cells span this much of the square. A point farther than kRounding inside their
    // edge finds its cell among them, whatever the rounding of cellAt's sums (thousandths of a
    // millimetre here).
    constexpr float kRounding = 0.01f;
    const float left = o.x - half_ + static_cast<float>(at.i - clear + 1) * cell_;
    const float right = o.x - half_ + static_cast<float>(at.i + clear) * cell_;
    const float back = o.z - half_ + static_cast<float>(at.j - clear + 1) * cell_;
    const float front = o.z - half_ + static_cast<float>(at.j + clear) * cell_;
    const float reach = std::min({x - left, right - x, z - back, front - z}) - kRounding;
    return std::clamp(reach, 0.0f, most);
}

float Terrain::insideReach(float x, float z, float margin) const {
    const Vec3 o = origin();
    const float reach = std::max(0.0f, 0.5f * def_.size - std::max(0.0f, margin));
    const float room = std::min(reach - std::abs(x - o.x), reach - std::abs(z - o.z));
    // Less the rounding of clampInside's bounds and of these sums: far below a millimetre here.
    const float rounding = 1e-4f * (1.0f + std::abs(o.x) + std::abs(o.z) + reach + std::abs(x) + std::abs(z));
    return std::max(0.0f, room - rounding);
}

Vec3 Terrain::clampInside(Vec3 p, float margin) const {
    const Vec3 o = origin();
    // A negative margin counts as 0, and one over half the size leaves a reach of 0, which puts
    // the point at the centre and keeps the clamp bounds in order.
    const float reach = std::max(0.0f, 0.5f * def_.size - std::max(0.0f, margin));
    return {std::clamp(p.x, o.x - reach, o.x + reach), p.y, std::clamp(p.z, o.z - reach, o.z + reach)};
}

}  // namespace prowl
