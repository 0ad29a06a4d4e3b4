/*
 * Maps icon names to icons and measures how far a point lies from an icon's edge. The name lookup
 * and the measurement are separate, keep no state and meet only in the enum value, so calls may
 * come in any order. A measurement picks one case, which builds its shape from a few primitive
 * distances. Taking the smaller of two distances joins shapes, taking the larger with one negated
 * cuts that one out, and subtracting a constant fattens a shape and rounds its corners.
 */
#include "platform/render/UiIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace prowl {
namespace {

// Distance functions of simple shapes, negative inside.
float box(Vec2 p, Vec2 half) {
    // Per axis, how far the point is past the side. Outside, the length term counts; inside, only
    // the second term does, giving the nearest side: the centre of a 0.16 by 0.24 half-size box
    // gives -0.16.
    const Vec2 d = glm::abs(p) - half;
    return glm::length(glm::max(d, Vec2{0.0f})) + std::min(std::max(d.x, d.y), 0.0f);
}

float roundBox(Vec2 p, Vec2 half, float r) {
    // The box shrinks by r before growing back by it, so the outer size stays `half`. Keep r no
    // larger than the shorter half side.
    return box(p, half - r) - r;
}

float segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    // The clamp holds the nearest point between the ends. The two ends must differ, or this
    // divides zero by zero. The result is never negative, so callers subtract half the stroke's
    // width to get an inside.
    return glm::length(pa - ba * std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f));
}

float cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

float triangle(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2) {
    const Vec2 edges[3] = {p1 - p0, p2 - p1, p0 - p2};
    const Vec2 corners[3] = {p0, p1, p2};
    // The winding of the corners, so they may be given in either order and the side test below
    // still agrees.
    const float turn = cross2(edges[0], edges[2]) > 0.0f ? 1.0f : -1.0f;
    float nearest = INFINITY;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const Vec2 v = p - corners[i];
        const Vec2 e = edges[i];
        const Vec2 q = v - e * std::clamp(glm::dot(v, e) / glm::dot(e, e), 0.0f, 1.0f);
        // Squared distances are compared, which leaves a single square root for the end.
        nearest = std::min(nearest, glm::dot(q, q));
        inside = inside && turn * cross2(v, e) >= 0.0f;
    }
    return inside ? -std::sqrt(nearest) : std::sqrt(nearest);
}

// An arc of radius ra and half thickness rb about the +y axis, reaching the angle whose sine and
// cosine are `sc` on each side of it.
float arc(Vec2 p, Vec2 sc, float ra, float rb) {
    p.x = std::abs(p.x);
    // Past the end angle the distance is to the arc's end point, which gives round caps; elsewhere
    // it is to the circle. `sc` must have length 1 or the caps leave the ring.
    return (sc.y * p.x > sc.x * p.y ? glm::length(p - sc * ra) : std::abs(glm::length(p) - ra)) - rb;
}

// Mirrors the point across the star's axes until one half of one arm stands for all ten, then
// measures to that single edge. The tip is at (0, r); a smaller `inner` changes the slope of the
// edge.
float star(Vec2 p, float r, float inner) {
    const Vec2 k1{0.809016994f, -0.587785252f}, k2{-k1.x, k1.y};
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    const Vec2 ba = inner * Vec2{-k1.y, k1.x} - Vec2{0.0f, 1.0f};
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    return glm::length(p - ba * h) * (p.y * ba.x - p.x * ba.y > 0.0f ? 1.0f : -1.0f);
}

float arrowRight(Vec2 p) {
    // The shaft ends at x 0.15 and the head starts at 0.08, so they overlap without a gap.
    return std::min(triangle(p, {0.78f, 0.0f}, {0.08f, 0.62f}, {0.08f, -0.62f}),
                    box(p - Vec2{-0.3f, 0.0f}, {0.45f, 0.16f}));
}

float chevronUp(Vec2 p) {
    return std::min(segment(p, {-0.55f, -0.25f}, {0.0f, 0.25f}), segment(p, {0.0f, 0.25f}, {0.55f, -0.25f})) -
           0.12f;
}

float speaker(Vec2 p) {
    const float cone = std::min(triangle(p, {-0.45f, 0.24f}, {-0.08f, 0.62f}, {-0.08f, -0.62f}),
                                triangle(p, {-0.45f, 0.24f}, {-0.08f, -0.62f}, {-0.45f, -0.24f}));
    return std::min(box(p - Vec2{-0.58f, 0.0f}, {0.16f, 0.24f}), cone);
}

// `reach` is measured along each axis, so a stroke runs from centre - reach to centre + reach on
// the diagonal; `thickness` is half its width.
float cross(Vec2 p, Vec2 centre, float reach, float thickness) {
    return std::min(segment(p, centre - reach, centre + reach),
                    segment(p, centre + Vec2{-reach, reach}, centre + Vec2{reach, -reach})) -
           thickness;
}

float restart(Vec2 p) {
    // A ring open between these angles (radians from +x), its lower end an arrow head.
    constexpr float from = 0.35f, to = 1.22f, radius = 0.55f, thickness = 0.11f;
    // atan2 jumps at pi, well away from the gap, so plain comparisons with the two angles are
    // enough.
    const float angle = std::atan2(p.y, p.x);
    const Vec2 start{std::cos(from), std::sin(from)}, end{std::cos(to), std::sin(to)};
    const float ring =
        angle > from && angle < to
            ? std::min(glm::length(p - radius * end), glm::length(p - radius * start)) - thickness
            : std::abs(glm::length(p) - radius) - thickness;
    // `ahead` is a quarter turn anticlockwise from `start`, pointing into the gap. The head's base
    // spans radii 0.25 to 0.85 across the ring.
    const Vec2 ahead{-start.y, start.x}, tip = radius * start;
    return std::min(ring, triangle(p, tip + start * 0.3f, tip + ahead * 0.34f, tip - start * 0.3f));
}

float home(Vec2 p) {
    const float roof = triangle(p, {-0.82f, 0.05f}, {0.0f, 0.8f}, {0.82f, 0.05f});
    const float walls = box(p - Vec2{0.0f, -0.38f}, {0.52f, 0.43f});
    const float door = box(p - Vec2{0.0f, -0.56f}, {0.15f, 0.26f});
    // The door reaches y -0.82, just below the walls' -0.81, so the cut is open at the bottom.
    return std::min(roof, std::max(walls, -door));
}

float lock(Vec2 p) {
    const float body = roundBox(p - Vec2{0.0f, -0.3f}, {0.6f, 0.45f}, 0.12f);
    const float legs =
        std::min(segment(p, {-0.36f, 0.2f}, {-0.36f, -0.1f}), segment(p, {0.36f, 0.2f}, {0.36f, -0.1f})) -
        0.1f;
    // Sine 1 and cosine 0 make a half circle. The legs share its radius and thickness, and run
    // down to y -0.1, inside the body whose top is at 0.15.
    const float shackle = std::min(arc(p - Vec2{0.0f, 0.2f}, {1.0f, 0.0f}, 0.36f, 0.1f), legs);
    const float keyhole =
        std::min(glm::length(p - Vec2{0.0f, -0.22f}) - 0.12f, box(p - Vec2{0.0f, -0.42f}, {0.05f, 0.16f}));
    return std::min(std::max(body, -keyhole), shackle);
}

float paw(Vec2 p) {
    // An ellipse measured as a unit circle and scaled back by its shorter half axis: exact at the
    // edge, approximate elsewhere. A point 0.1 beyond its right end reads about 0.08.
    const float pad = (glm::length((p - Vec2{0.0f, -0.32f}) / Vec2{0.42f, 0.34f}) - 1.0f) * 0.34f;
    const float toes = std::min(
        std::min(glm::length(p - Vec2{-0.58f, 0.12f}) - 0.17f, glm::length(p - Vec2{-0.22f, 0.5f}) - 0.18f),
        std::min(glm::length(p - Vec2{0.22f, 0.5f}) - 0.18f, glm::length(p - Vec2{0.58f, 0.12f}) - 0.17f));
    return std::min(pad, toes);
}

// A wheel of eight teeth around a hole: the settings.
float gear(Vec2 p) {
    constexpr float kTeeth = 8.0f;
    const float sector = 2.0f * 3.14159265f / kTeeth;
    const float radius = glm::length(p);
    const float angle = std::atan2(p.y, p.x);
    // Every tooth folded onto the one pointing along +x.
    const float folded = angle - sector * std::round(angle / sector);
    // The same radius at the folded angle: 100 degrees is nearest the second 45 degree step, so it
    // becomes 10.
    const Vec2 q{radius * std::cos(folded), radius * std::sin(folded)};
    // The tooth starts at x 0.54, inside the disc of 0.56, so its root leaves no gap.
    const float wheel = std::min(radius - 0.56f, roundBox(q - Vec2{0.7f, 0.0f}, {0.16f, 0.13f}, 0.04f));
    return std::max(wheel, 0.24f - radius);
}

}  // namespace

std::optional<UiIcon> iconNamed(std::string_view name) {
    // Keep one entry per icon: a missing one leaves a blank pair at the end that an empty name
    // would match. Matching is exact, including case.
    static constexpr std::array<std::pair<std::string_view, UiIcon>, kIconCount> kNames = {{
        {"pause", UiIcon::Pause},
        {"play", UiIcon::Play},
        {"restart", UiIcon::Restart},
        {"home", UiIcon::Home},
        {"next", UiIcon::Next},
        {"sound-on", UiIcon::SoundOn},
        {"sound-off", UiIcon::SoundOff},
        {"arrow-left", UiIcon::ArrowLeft},
        {"arrow-right", UiIcon::ArrowRight},
        {"arrow-up", UiIcon::ArrowUp},
        {"arrow-down", UiIcon::ArrowDown},
        {"lock", UiIcon::Lock},
        {"star", UiIcon::Star},
        {"jump", UiIcon::Jump},
        {"paw", UiIcon::Paw},
        {"close", UiIcon::Close},
        {"check", UiIcon::Check},
        {"gear", UiIcon::Gear},
    }};
    for (const auto& [n, icon] : kNames)
        if (n == name) return icon;
    return std::nullopt;
}

float iconDistance(UiIcon icon, Vec2 p) {
    switch (icon) {
        case UiIcon::Pause:
            return std::min(roundBox(p - Vec2{-0.32f, 0.0f}, {0.17f, 0.62f}, 0.06f),
                            roundBox(p - Vec2{0.32f, 0.0f}, {0.17f, 0.62f}, 0.06f));
        case UiIcon::Play:
            return triangle(p, {-0.45f, -0.65f}, {0.7f, 0.0f}, {-0.45f, 0.65f}) - 0.04f;
        case UiIcon::Restart:
            return restart(p);
        case UiIcon::Home:
            return home(p);
        case UiIcon::Next:
            return std::min(triangle(p, {-0.62f, -0.62f}, {0.32f, 0.0f}, {-0.62f, 0.62f}),
                            box(p - Vec2{0.5f, 0.0f}, {0.12f, 0.62f}));
        case UiIcon::SoundOn: {
            // Two waves: arcs about the speaker's axis, which runs along +x.
            const Vec2 q{p.y, p.x + 0.08f}, opening{0.766f, 0.643f};
            // Swapping x and y turns the arc's +y axis onto the speaker's +x, and the 0.08 shift
            // centres the waves on the cone's mouth at x -0.08. The opening is about 50 degrees
            // each side.
            return std::min(speaker(p),
                            std::min(arc(q, opening, 0.38f, 0.065f), arc(q, opening, 0.66f, 0.065f)));
        }
        case UiIcon::SoundOff:
            return std::min(speaker(p), cross(p, {0.47f, 0.0f}, 0.25f, 0.08f));
        case UiIcon::ArrowLeft:
            return arrowRight({-p.x, p.y});
        case UiIcon::ArrowRight:
            return arrowRight(p);
        case UiIcon::ArrowUp:
            // Changing the point's coordinates turns the shape: the tip at (0, 0.78) is looked up
            // as (0.78, 0), the right arrow's tip.
            return arrowRight({p.y, p.x});
        case UiIcon::ArrowDown:
            return arrowRight({-p.y, p.x});
        case UiIcon::Lock:
            return lock(p);
        case UiIcon::Star:
            return star(p, 0.9f, 0.45f) - 0.03f;
        case UiIcon::Jump:
            return std::min(chevronUp(p - Vec2{0.0f, 0.28f}), chevronUp(p - Vec2{0.0f, -0.28f}));
        case UiIcon::Paw:
            return paw(p);
        case UiIcon::Close:
            return cross(p, {0.0f, 0.0f}, 0.55f, 0.12f);
        case UiIcon::Check:
            // Both strokes meet at one shared point, so the bend comes out rounded.
            return std::min(segment(p, {-0.6f, 0.02f}, {-0.18f, -0.45f}),
                            segment(p, {-0.18f, -0.45f}, {0.65f, 0.5f})) -
                   0.12f;
        case UiIcon::Gear:
            return gear(p);
    }
    // A value outside the enum is outside everywhere, so it has no shape.
    return 1.0f;
}

}  // namespace prowl
