#include "platform/render/GameIcon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Math.h"

namespace prowl {
namespace {

// The icon's shapes on its 512-unit square (y down), painted in order as web/icon.svg has them.
constexpr float kIconUnits = 512.0f;
const Vec2 kFaceCentre{256.0f, 262.0f};
constexpr int kSamples = 4;  // per pixel and axis

struct Ellipse {
    Vec2 centre;  // from the face's centre
    Vec2 radii;
    Vec3 color;
};

Vec3 rgb(unsigned hex) {
    return Vec3{static_cast<float>((hex >> 16) & 0xff), static_cast<float>((hex >> 8) & 0xff),
                static_cast<float>(hex & 0xff)} /
           255.0f;
}

const Vec3 kBackground = rgb(0x1d2b1f);
const Vec3 kMane = rgb(0x8a4b1c), kFur = rgb(0xe8a33d), kDark = rgb(0x2a1a0c), kMuzzle = rgb(0xf4ecd8);

const std::array<Ellipse, 15> kShapes = {{
    {{0, 0}, {150, 150}, kMane},
    {{-120, -90}, {48, 48}, kMane},
    {{120, -90}, {48, 48}, kMane},
    {{-150, 10}, {48, 48}, kMane},
    {{150, 10}, {48, 48}, kMane},
    {{-110, 105}, {48, 48}, kMane},
    {{110, 105}, {48, 48}, kMane},
    {{0, -150}, {48, 48}, kMane},
    {{0, 150}, {44, 44}, kMane},
    {{0, 8}, {104, 116}, kFur},
    {{-78, -88}, {24, 24}, kFur},
    {{78, -88}, {24, 24}, kFur},
    {{-40, -18}, {13, 13}, kDark},
    {{40, -18}, {13, 13}, kDark},
    {{0, 58}, {46, 34}, kMuzzle},
}};

bool inEllipse(Vec2 p, const Ellipse& e) {
    const Vec2 d = (p - e.centre) / e.radii;
    return glm::dot(d, d) <= 1.0f;
}

// The nose, painted last: the triangle (-18, 34), (18, 34), (0, 54).
bool inNose(Vec2 p) {
    if (p.y < 34.0f || p.y > 54.0f) return false;
    const float halfWidth = 18.0f * (54.0f - p.y) / 20.0f;
    return std::abs(p.x) <= halfWidth;
}

// How far from the face's centre the shapes reach, a unit to spare: beyond it is background.
float outermostReach() {
    float reach = 0.0f;
    for (const Ellipse& e : kShapes)
        reach = std::max(reach, glm::length(e.centre) + std::max(e.radii.x, e.radii.y));
    return reach + 1.0f;
}

Vec3 colorAt(Vec2 unit) {
    static const float reach = outermostReach();
    const Vec2 p = unit - kFaceCentre;
    if (glm::dot(p, p) > reach * reach) return kBackground;
    if (inNose(p)) return kDark;
    // The last shape painted over a point is the one seen there: look from the top down.
    for (auto e = kShapes.rbegin(); e != kShapes.rend(); ++e)
        if (inEllipse(p, *e)) return e->color;
    return kBackground;
}

}  // namespace

std::vector<std::uint8_t> drawGameIcon(int side) {
    const auto pixelsAcross = static_cast<std::size_t>(std::max(side, 1));
    std::vector<std::uint8_t> pixels(pixelsAcross * pixelsAcross * 4);
    const float unitsPerPixel = kIconUnits / static_cast<float>(pixelsAcross);
    for (std::size_t y = 0; y < pixelsAcross; ++y)
        for (std::size_t x = 0; x < pixelsAcross; ++x) {
            Vec3 sum{0.0f};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Vec2 at{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples),
                                  (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples)};
                    sum += colorAt(at * unitsPerPixel);
                }
            const Vec3 color = sum / static_cast<float>(kSamples * kSamples);
            std::uint8_t* out = &pixels[(y * pixelsAcross + x) * 4];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::lround(color[c] * 255.0f));
            out[3] = 255;
        }
    return pixels;
}

}  // namespace prowl
