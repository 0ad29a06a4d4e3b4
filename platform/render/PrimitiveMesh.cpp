#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace prowl {
namespace {

// How round the shapes are at each level of detail.
struct Rounds {
    int sides;         // around cylinders, cones and capsules
    int capRings;      // of each capsule half, from its equator to its pole
    bool splitSphere;  // an icosahedron split once (80 faces), or left whole (20)
};
Rounds roundsOf(MeshDetail detail) {
    return detail == MeshDetail::Full ? Rounds{8, 2, true} : Rounds{5, 1, false};
}
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

struct Corner {
    Vec3 position;
    Vec3 smoothNormal;
    Vec2 uv;
    float capSign = 0.0f;
};

class MeshWriter {
  public:
    // One triangle, counter-clockwise seen from outside.
    void triangle(const Corner& a, const Corner& b, const Corner& c) {
        const Vec3 normal = faceNormal(placed(a), placed(b), placed(c));
        for (const Corner* k : {&a, &b, &c})
            mesh_.vertices.push_back({k->position, normal, k->smoothNormal, k->uv, k->capSign});
    }
    void quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    MeshData take() { return std::move(mesh_); }

  private:
    // A capsule's halves are half a unit apart for the face normals of its middle band.
    static Vec3 placed(const Corner& k) { return k.position + Vec3{0.0f, 0.25f * k.capSign, 0.0f}; }
    static Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) {
        const Vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        return length > 0.0f ? n / length : Vec3{0.0f, 1.0f, 0.0f};
    }
    MeshData mesh_;
};

// A point of a ring of `sides` around y; `side` counts them from +z towards +x.
Vec3 ringPoint(float side, int sides, float radius, float y) {
    const float a = kTau * side / static_cast<float>(sides);
    return {radius * std::sin(a), y, radius * std::cos(a)};
}

float ringU(float side, int sides) {
    return side / static_cast<float>(sides);
}

MeshData box() {
    MeshWriter w;
    // Each face: its normal and two axes spanning it, so that u x v points outward.
    const std::array<std::array<Vec3, 3>, 6> faces = {{
        {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
        {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
        {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
        {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}},
    }};
    for (const auto& [n, u, v] : faces) {
        // Captured by name: the web build's compiler cannot capture structured bindings.
        auto corner = [n = n, u = u, v = v](float s, float t) {
            return Corner{0.5f * n + (s - 0.5f) * u + (t - 0.5f) * v, n, {s, t}};
        };
        w.quad(corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1));
    }
    return w.take();
}

// An icosahedron split once: 80 faces, round enough for heads and wool, still plainly low-poly;
// from afar the icosahedron itself.
MeshData sphere(bool split) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    const std::vector<std::array<std::size_t, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    auto onSphere = [](Vec3 p) { return glm::normalize(p); };
    auto corner = [](Vec3 n) {
        const float u = 0.5f + std::atan2(n.x, n.z) / kTau;
        const float v = 0.5f + std::asin(std::clamp(n.y, -1.0f, 1.0f)) / std::numbers::pi_v<float>;
        return Corner{0.5f * n, n, {u, v}};
    };
    // Keeps a triangle's u on one side of the seam behind the sphere.
    auto mended = [](std::array<Corner, 3> k) {
        const float high = std::max({k[0].uv.x, k[1].uv.x, k[2].uv.x});
        for (Corner& c : k)
            if (high - c.uv.x > 0.5f) c.uv.x += 1.0f;
        return k;
    };
    MeshWriter w;
    auto add = [&](const std::array<Vec3, 3>& tri) {
        const auto k = mended({corner(tri[0]), corner(tri[1]), corner(tri[2])});
        w.triangle(k[0], k[1], k[2]);
    };
    for (const auto& f : faces) {
        const Vec3 a = onSphere(points[f[0]]), b = onSphere(points[f[1]]), c = onSphere(points[f[2]]);
        if (!split) {
            add({a, b, c});
            continue;
        }
        const Vec3 ab = onSphere(a + b), bc = onSphere(b + c), ca = onSphere(c + a);
        for (const auto& tri :
             {std::array{a, ab, ca}, std::array{ab, b, bc}, std::array{ca, bc, c}, std::array{ab, bc, ca}})
            add(tri);
    }
    return w.take();
}

// A flat disc facing up (or down) at height y, as a fan around its centre.
void disc(MeshWriter& w, int sides, float y, bool up) {
    const Vec3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
    const Corner centre{{0.0f, y, 0.0f}, n, {0.5f, 0.5f}};
    for (int s = 0; s < sides; ++s) {
        auto rim = [&](int side) {
            const Vec3 p = ringPoint(static_cast<float>(side), sides, 0.5f, y);
            return Corner{p, n, {0.5f + p.x, 0.5f + p.z}};
        };
        if (up)
            w.triangle(centre, rim(s), rim(s + 1));
        else
            w.triangle(centre, rim(s + 1), rim(s));
    }
}

MeshData cylinder(int sides) {
    MeshWriter w;
    for (int s = 0; s < sides; ++s) {
        auto side = [&](int i, float y) {
            const Vec3 p = ringPoint(static_cast<float>(i), sides, 0.5f, y);
            return Corner{
                p, glm::normalize(Vec3{p.x, 0.0f, p.z}), {ringU(static_cast<float>(i), sides), y + 0.5f}};
        };
        w.quad(side(s, -0.5f), side(s + 1, -0.5f), side(s + 1, 0.5f), side(s, 0.5f));
    }
    disc(w, sides, 0.5f, true);
    disc(w, sides, -0.5f, false);
    return w.take();
}

MeshData cone(int sides) {
    MeshWriter w;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const float lean = 0.5f;
    for (int s = 0; s < sides; ++s) {
        auto base = [&](int i) {
            const Vec3 p = ringPoint(static_cast<float>(i), sides, 0.5f, -0.5f);
            return Corner{
                p, glm::normalize(Vec3{p.x, lean * 0.5f, p.z}), {ringU(static_cast<float>(i), sides), 0.0f}};
        };
        const float middle = static_cast<float>(s) + 0.5f;
        const Vec3 tipNormal = glm::normalize(ringPoint(middle, sides, 0.5f, lean * 0.5f));
        const Corner tip{{0.0f, 0.5f, 0.0f}, tipNormal, {ringU(middle, sides), 1.0f}};
        w.triangle(base(s), base(s + 1), tip);
    }
    disc(w, sides, -0.5f, false);
    return w.take();
}

MeshData capsule(int sides, int capRings) {
    MeshWriter w;
    // Rings from the equator (0) to the pole (capRings) of one half, on the unit-diameter sphere.
    auto point = [&](int side, int ring, float sign) {
        const float lat =
            0.5f * std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(capRings);
        const Vec3 n = ringPoint(static_cast<float>(side), sides, std::cos(lat), sign * std::sin(lat));
        return Corner{0.5f * n, n, {ringU(static_cast<float>(side), sides), 0.5f + 0.5f * n.y}, sign};
    };
    for (int s = 0; s < sides; ++s) {
        w.quad(point(s, 0, -1.0f), point(s + 1, 0, -1.0f), point(s + 1, 0, 1.0f), point(s, 0, 1.0f));
        for (int r = 0; r < capRings; ++r) {
            const bool pole = r + 1 == capRings;
            if (pole) {
                w.triangle(point(s, r, 1.0f), point(s + 1, r, 1.0f), point(s, r + 1, 1.0f));
                w.triangle(point(s + 1, r, -1.0f), point(s, r, -1.0f), point(s, r + 1, -1.0f));
            } else {
                w.quad(point(s, r, 1.0f), point(s + 1, r, 1.0f), point(s + 1, r + 1, 1.0f),
                       point(s, r + 1, 1.0f));
                w.quad(point(s + 1, r, -1.0f), point(s, r, -1.0f), point(s, r + 1, -1.0f),
                       point(s + 1, r + 1, -1.0f));
            }
        }
    }
    return w.take();
}

}  // namespace

MeshData buildPrimitiveMesh(Primitive shape, MeshDetail detail) {
    const Rounds rounds = roundsOf(detail);
    switch (shape) {
        case Primitive::Box:
            return box();
        case Primitive::Sphere:
            return sphere(rounds.splitSphere);
        case Primitive::Capsule:
            return capsule(rounds.sides, rounds.capRings);
        case Primitive::Cylinder:
            return cylinder(rounds.sides);
        case Primitive::Cone:
            return cone(rounds.sides);
    }
    return box();
}

CapsuleShape capsuleShape(Vec3 size) {
    const float capHeight = std::min({size.x, size.z, size.y});
    return {{size.x, capHeight, size.z}, 0.5f * (size.y - capHeight)};
}

}  // namespace prowl
