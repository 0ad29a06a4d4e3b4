/*
 * Checks the engine's angle, rotation and stepping helpers against values worked out by hand or by
 * a plain reference formula. Results that pass through trigonometry are compared within a
 * tolerance, while steps that reach their target and wrapped angles must match exactly. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/engine/Math.h"

using namespace prowl;

TEST(Math, HeadingConventions) {
    struct Case {
        float heading;
        Vec3 forward;
    };
    const Case cases[] = {{0, {0, 0, 1}}, {90, {1, 0, 0}}, {180, {0, 0, -1}}, {270, {-1, 0, 0}}};
    for (const auto& c : cases) {
        const Quat q = fromEuler({0, c.heading, 0});
        const Vec3 f = q * kForward;
        EXPECT_NEAR(f.x, c.forward.x, 1e-5f) << c.heading;
        EXPECT_NEAR(f.z, c.forward.z, 1e-5f) << c.heading;
        EXPECT_NEAR(headingOf(q), c.heading, 1e-3f);
    }
    // Headings come back in 0 to 360, so -10 reads as 350.
    EXPECT_NEAR(headingOf(fromEuler({0, -10, 0})), 350.0f, 1e-3f);
}

TEST(Math, EulerRoundTrip) {
    const Vec3 angles[] = {{10, 20, 30}, {350, 100, 5}, {45, 200, 300}, {0, 359, 0}};
    for (Vec3 a : angles) {
        const Vec3 back = toEuler(fromEuler(a));
        const Quat q1 = fromEuler(a), q2 = fromEuler(back);
        // Compares the rotations, not the angles, since different Euler triples can describe the
        // same rotation.
        EXPECT_LT(angleBetween(q1, q2), 0.01f) << a.x << "," << a.y << "," << a.z;
    }
}

TEST(Math, LookRotationPointsForwardWithUpNearWorldUp) {
    const Quat r = lookRotation({10, -5, 0});
    const Vec3 f = r * kForward;
    EXPECT_NEAR(f.x, 10 / std::sqrt(125.0f), 1e-5f);
    EXPECT_NEAR(f.y, -5 / std::sqrt(125.0f), 1e-5f);
    EXPECT_NEAR(headingOf(r), 90.0f, 1e-3f);
    EXPECT_GT((r * kWorldUp).y, 0.0f);
    // Looking down by atan(5/10).
    EXPECT_NEAR(toEuler(r).x, glm::degrees(std::atan(0.5f)), 1e-3f);
}

TEST(Math, MoveAndRotateTowardsLandExactly) {
    // The target is 5 away, so a step of 10 must stop on it exactly, without overshoot or rounding
    // error.
    EXPECT_EQ(moveTowards({0, 0, 0}, {3, 4, 0}, 10), Vec3(3, 4, 0));
    const Vec3 partial = moveTowards({0, 0, 0}, {3, 4, 0}, 2.5f);
    EXPECT_NEAR(glm::length(partial), 2.5f, 1e-5f);
    EXPECT_EQ(moveTowards({1, 1, 1}, {5, 1, 1}, 0), Vec3(1, 1, 1));

    const Quat a = fromEuler({0, 0, 0}), b = fromEuler({0, 90, 0});
    EXPECT_LT(angleBetween(rotateTowards(a, b, 30), fromEuler({0, 30, 0})), 1e-2f);
    // Only 90 degrees separate the two, so a limit of 100 must return b itself.
    EXPECT_EQ(rotateTowards(a, b, 100), b);
}

// Wrapping skips the division for angles already within a turn; every angle must still come out
// as the remainder does it, to the bit, or the builds and replays would part ways.
TEST(Math, WrapDegreesIsTheRemainderInZeroTo360) {
    const auto byRemainder = [](float x) {
        float r = std::fmod(x, 360.0f);
        if (r < 0.0f) r += 360.0f;
        // A tiny negative such as -1e-6 rounds to exactly 360 once 360 is added, so it has to
        // become 0.
        return r >= 360.0f ? 0.0f : r;
    };
    const float angles[] = {0.0f,    -0.0f,   1e-30f,  -1e-30f, 90.0f,    359.99997f, 360.0f,  -360.0f,
                            -1e-6f,  -359.9f, 720.5f,  -720.5f, 1e7f,     -1e7f,      359.5f,  -0.5f,
                            179.25f, 540.0f,  -180.0f, 3.0e38f, -3.0e38f, 361.0f,     -361.0f, 12345.678f};
    for (const float a : angles) {
        const float want = byRemainder(a), got = wrapDegrees(a);
        // Comparing bits also tells -0.0 from 0.0, which a float comparison treats as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << a;
    }
    EXPECT_TRUE(std::isnan(wrapDegrees(NAN)));
}
