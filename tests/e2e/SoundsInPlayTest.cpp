// The sounds of a level as a player hears them, read from the audio step's play log: which sound
// played for which event, in the order a hunt brings them. No timings: only what and for what.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "game/shared/ProcessValues.h"
#include "tests/e2e/GameRun.h"

namespace prowl::test {
namespace {

// The first entry from `from` on of `sound` whose event holds `event`; log.size() when none.
std::size_t findPlayed(const std::deque<PlayedSound>& log, std::string_view sound, std::string_view event,
                       std::size_t from = 0) {
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].sound == sound && log[i].event.find(event) != std::string::npos) return i;
    return log.size();
}

std::string listOf(const std::deque<PlayedSound>& log) {
    std::string out;
    for (const PlayedSound& p : log)
        if (p.sound != "lion/step" && p.sound != "prey/hoof" && p.sound != "prey/step")
            out += "  " + std::to_string(p.frame) + " " + p.sound + " for " + p.event + "\n";
    return out;
}

TEST(SoundsInPlay, AHuntSoundsFromTheFirstFootfallToTheSuccessSting) {
    GameRun game({"--scene", "1", "--autopilot", "--seed", "3"});
    ASSERT_TRUE(game.runUntil([&] { return game.ended(); }, 120.0)) << "the autopilot wins level 1";
    ASSERT_EQ(game.outcome(), "won");
    const auto& log = game.world().audio().played();
    SCOPED_TRACE(listOf(log));

    EXPECT_LT(findPlayed(log, "ambience/savanna", "UICamera"), log.size());
    const std::size_t step = findPlayed(log, "lion/step", "Lion: clip ");
    const std::size_t alarm = findPlayed(log, "prey/sheep", ": clip run");
    const std::size_t gallop = findPlayed(log, "prey/hoof", ": clip run");
    const std::size_t attack = findPlayed(log, "lion/attack", "Lion: clip JumpAttack");
    const std::size_t bite = findPlayed(log, "lion/bite", "Lion: clip bite");
    const std::size_t thud = findPlayed(log, "prey/catch", ": clip limp");
    const std::size_t sting = findPlayed(log, "ui/success", "LaveledSuccess: shown");
    EXPECT_LT(step, log.size()) << "the lion's footfalls";
    EXPECT_LT(alarm, log.size()) << "a sheep's alarm call as it flees";
    EXPECT_LT(gallop, log.size()) << "the hooves of a fleeing sheep";
    EXPECT_LT(attack, log.size()) << "the roar of the jump attack";
    EXPECT_LT(bite, log.size()) << "the bite";
    EXPECT_LT(thud, log.size()) << "the limp body's thud";
    EXPECT_LT(sting, log.size()) << "the success sting";
    EXPECT_LT(bite, thud) << "the body drops half a second into the bite";
    EXPECT_LT(thud, sting);
    EXPECT_EQ(findPlayed(log, "ui/failed", ""), log.size());
    EXPECT_EQ(findPlayed(log, "ui/success", "", sting + 1), log.size()) << "one sting";
}

// Each kind of prey is heard on its feet as it roams: hooves for the sheep, goats and stags, a
// person's steps for the humans (level 9 has all four, and a lion that waits lets them walk).
TEST(SoundsInPlay, EveryKindOfPreyIsHeardWalking) {
    GameRun game({"--scene", "9", "--seed", "3"});
    game.run(5.0);
    const auto& log = game.world().audio().played();
    struct Walker {
        std::string_view name;   // the prey's objects are this name and a number
        std::string_view sound;  // its footfall
    };
    for (const Walker w : {Walker{"Sheep", "prey/hoof"}, Walker{"Goat", "prey/hoof"},
                           Walker{"Stag", "prey/hoof"}, Walker{"Human", "prey/step"}}) {
        const bool heard = std::any_of(log.begin(), log.end(), [&](const PlayedSound& p) {
            return p.sound == w.sound && p.event.starts_with(w.name) && p.event.ends_with(": clip walk");
        });
        EXPECT_TRUE(heard) << w.name << " walking, with " << w.sound;
    }
}

TEST(SoundsInPlay, EveryButtonClicksAndTheFailedScreenStings) {
    GameRun game({"--scene", "1", "--seed", "3"});
    ASSERT_TRUE(game.tap("GamePlay.PauseButton"));
    ASSERT_TRUE(game.tap("GamePlay.ResumeButton"));
    ASSERT_TRUE(game.tap("LionControl.LionJumpButton"));
    game.run(0.5);
    game::shared::palyerhealth = 0.01f;  // the lion is about to starve
    ASSERT_TRUE(game.runUntil([&] { return game.ended(); }, 10.0));
    ASSERT_EQ(game.outcome(), "lost");
    ASSERT_TRUE(game.tap("GamePlay.RestartButton"));
    const auto& log = game.world().audio().played();
    SCOPED_TRACE(listOf(log));

    const std::size_t pause = findPlayed(log, "ui/click", "PauseButton: click");
    const std::size_t resume = findPlayed(log, "ui/click", "ResumeButton: click");
    const std::size_t jump = findPlayed(log, "ui/click", "JumpButton: click");
    const std::size_t attack = findPlayed(log, "lion/attack", "Lion: clip JumpAttack");
    const std::size_t failed = findPlayed(log, "ui/failed", "LaveledFailed: shown");
    const std::size_t restart = findPlayed(log, "ui/click", "RestartButton: click");
    EXPECT_LT(pause, resume);
    EXPECT_LT(resume, jump);
    EXPECT_LT(jump, attack) << "the tap, then the pounce it starts";
    EXPECT_LT(attack, failed);
    EXPECT_LT(failed, restart);
    EXPECT_LT(restart, log.size());
    EXPECT_EQ(findPlayed(log, "ui/success", ""), log.size());
}

}  // namespace
}  // namespace prowl::test
