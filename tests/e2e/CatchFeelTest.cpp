// What a catch feels like beyond the rules, on the real content: the camera's view kicks and
// settles, the hunger bar flashes, the phone is asked for one short buzz, and the limp body lies
// in front of the lion instead of inside it. A low bar pulses; a full one keeps its colour.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/levelplay/GamePlay.h"
#include "game/levelplay/HuntFeedback.h"
#include "game/prey/LimpBody.h"
#include "game/shared/ProcessValues.h"
#include "platform/render/Camera.h"
#include "platform/ui/Sprite.h"
#include "tests/e2e/GameRun.h"

namespace prowl::test {
namespace {

// Adds the channels without weighting them, so a colour with channels from 0 to 1 gives 0 to 3. A
// rise of 0.3 is then a tenth on each channel on average.
float brightness(Vec3 c) {
    return c.x + c.y + c.z;
}

// Each accessor looks its object up by name again on every call and dereferences the result
// unchecked, so the scene has to hold all of these names. A renamed object crashes the test
// instead of failing an expectation.
struct Level {
    explicit Level(std::vector<std::string> args) : game(std::move(args)) {}
    game::GamePlay& rules() { return *game.scene().find("UICamera")->get<game::GamePlay>(); }
    Camera& camera() { return *game.scene().find("LionMainCamera")->get<Camera>(); }
    Sprite& bar() { return *game.scene().find("HungerBar")->get<Sprite>(); }
    SceneObject* limpBody() {
        // An object already marked for destruction can still be in the list, so it is passed over.
        // The first match wins, and null means that no body is down.
        for (const auto& o : game.scene().objects())
            if (!o->destroying() && o->get<game::LimpBody>()) return o.get();
        return nullptr;
    }
    GameRun game;
};

TEST(CatchFeel, ACatchKicksTheViewFlashesTheBarBuzzesOnceAndLaysTheBodyBesideTheLion) {
    Level level({"--scene", "1", "--autopilot", "--seed", "3"});
    const Vec3 barColor = level.bar().color;
    const int before = level.rules().TotalEnmyes;
    // Stopping on the first drop of the count makes the catch time zero for the samples below,
    // which are taken 0.05 s and 0.55 s after it.
    ASSERT_TRUE(level.game.runUntil([&] { return level.rules().TotalEnmyes < before; }, 120.0));

    level.game.run(0.05);
    EXPECT_GT(level.camera().shake.z, 0.2f) << "the view pushes in toward the lion";
    EXPECT_GT(brightness(level.bar().color), brightness(barColor) + 0.3f) << "the bar flashes";
    EXPECT_EQ(level.game.world().recordedHaptics().calls(),
              std::vector<int>{game::HuntFeedback::kBuzzMilliseconds});

    level.game.run(0.5);
    EXPECT_EQ(level.camera().shake, Vec3(0.0f)) << "and settles";
    // Exact equality holds because a catch refills the bar, so the low-hunger pulse is not tinting
    // it at this moment.
    EXPECT_EQ(level.bar().color, barColor) << "the flash is over at full hunger";

    const SceneObject* body = level.limpBody();
    ASSERT_NE(body, nullptr) << "the limp body is down half a second after the catch";
    const SceneObject& lion = *level.game.scene().findWithTag("Player");
    // The height difference is dropped, because the clearance is measured along the ground.
    Vec3 offset = body->position() - lion.position();
    offset.y = 0.0f;
    EXPECT_NEAR(glm::length(offset), body->get<game::LimpBody>()->clearance, 0.05f)
        << "beside the lion, not in it";
    // The lion faces +z in its own space. The dot product of two unit vectors is the cosine of the
    // angle between them, so the check accepts the body on either side.
    const Vec3 ahead = lion.rotation() * Vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(glm::dot(glm::normalize(offset), ahead), std::cos(glm::radians(game::LimpBody::kSideDegrees)),
                0.01f)
        << "by its jaws, to one side";
    EXPECT_EQ(level.game.world().recordedHaptics().calls().size(), 1u) << "one buzz a catch";
}

TEST(CatchFeel, TheViewKickIsShortAndStartsAndEndsAtRest) {
    EXPECT_EQ(game::HuntFeedback::kickAt(0.0f), Vec3(0.0f));
    EXPECT_EQ(game::HuntFeedback::kickAt(game::HuntFeedback::kKickSeconds), Vec3(0.0f));
    EXPECT_EQ(game::HuntFeedback::kickAt(-1.0f), Vec3(0.0f));
    float deepest = 0.0f;
    // Steps of 5 ms catch the peak closely enough. The length bound covers all three axes, while
    // the depth follows z alone.
    for (float t = 0.0f; t < game::HuntFeedback::kKickSeconds; t += 0.005f) {
        const Vec3 k = game::HuntFeedback::kickAt(t);
        EXPECT_LT(glm::length(k), 1.0f) << t;
        deepest = std::max(deepest, k.z);
    }
    EXPECT_GT(deepest, 0.4f);
    EXPECT_LT(glm::length(game::HuntFeedback::kickAt(game::HuntFeedback::kKickSeconds - 0.01f)), 0.02f)
        << "it eases out, no jump back";
}

TEST(CatchFeel, TheBarPulsesBelowAQuarterAndKeepsItsColourAbove) {
    Level level({"--scene", "1", "--seed", "3"});
    const Vec3 barColor = level.bar().color;
    float low = 1e9f, high = 0.0f;
    // One frame at a time, so that a pulse lasting only a few frames cannot slip between two
    // checks.
    for (int i = 0; i < 60; ++i) {
        level.game.run(1.0 / 60.0);
        EXPECT_EQ(level.bar().color, barColor) << "a full bar does not pulse";
    }
    // Written straight into the shared value to skip the wait for hunger to drain. It comes after
    // the full-bar loop, which needs the starting value.
    game::shared::palyerhealth = 2.0f;
    for (int i = 0; i < 60; ++i) {
        level.game.run(1.0 / 60.0);
        low = std::min(low, brightness(level.bar().color));
        high = std::max(high, brightness(level.bar().color));
    }
    // Both bounds are needed: a bar that merely went dark would pass this one, and one that merely
    // flashed would pass the next.
    EXPECT_LT(low, 0.6f * brightness(barColor)) << "it dims";
    EXPECT_GT(high, brightness(barColor)) << "and brightens";
}

}  // namespace
}  // namespace prowl::test
