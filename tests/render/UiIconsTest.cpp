// The icons' shapes: each has ink where it should, none where it should not, and keeps inside
// its square; every name content may use reaches its icon.

#include <gtest/gtest.h>

#include "platform/render/UiIcons.h"

using namespace prowl;

TEST(UiIcons, EachIconIsInkedWhereItsShapeIs) {
    struct Case {
        const char* name;
        Vec2 inside;
        Vec2 outside;
    };
    const Case cases[] = {
        {"pause", {0.32f, 0.0f}, {0.0f, 0.0f}},  // two bars and a gap
        {"play", {0.0f, 0.0f}, {-0.7f, 0.0f}},
        {"restart", {-0.55f, 0.0f}, {0.0f, 0.0f}},  // a ring around nothing
        {"home", {0.0f, 0.4f}, {0.0f, -0.6f}},      // the roof, and the door
        {"next", {0.5f, 0.0f}, {0.5f, 0.8f}},
        {"sound-on", {0.3f, 0.0f}, {0.1f, 0.0f}},     // a wave, and the air before it
        {"sound-off", {0.47f, 0.0f}, {0.47f, 0.2f}},  // the cross
        {"arrow-left", {-0.6f, 0.0f}, {0.6f, 0.3f}},
        {"arrow-right", {0.6f, 0.0f}, {-0.6f, 0.3f}},
        {"arrow-up", {0.0f, 0.6f}, {0.0f, -0.8f}},
        {"arrow-down", {0.0f, -0.6f}, {0.0f, 0.8f}},
        {"lock", {0.4f, -0.6f}, {0.0f, -0.22f}},  // the body, and its keyhole
        {"star", {0.0f, 0.8f}, {0.55f, 0.55f}},   // a point, and between two
        {"jump", {0.0f, 0.53f}, {0.7f, 0.7f}},
        {"paw", {0.0f, -0.32f}, {0.0f, 0.1f}},  // the pad, and between it and the toes
        {"close", {0.0f, 0.0f}, {0.0f, 0.5f}},
        {"check", {-0.18f, -0.45f}, {0.0f, 0.4f}},
        {"gear", {0.75f, 0.0f}, {0.0f, 0.0f}},  // a tooth, and the hole
    };
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kIconCount));
    for (const Case& c : cases) {
        const auto icon = iconNamed(c.name);
        ASSERT_TRUE(icon) << c.name;
        EXPECT_LT(iconDistance(*icon, c.inside), 0.0f) << c.name;
        EXPECT_GT(iconDistance(*icon, c.outside), 0.0f) << c.name;
        for (Vec2 corner :
             {Vec2{-0.98f, -0.98f}, Vec2{0.98f, -0.98f}, Vec2{0.98f, 0.98f}, Vec2{-0.98f, 0.98f}})
            EXPECT_GT(iconDistance(*icon, corner), 0.0f) << c.name << " reaches its square's corner";
    }
    EXPECT_FALSE(iconNamed("Pause")) << "names are exact";
    EXPECT_FALSE(iconNamed(""));
}
