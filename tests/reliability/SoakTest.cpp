// The soak: one headless process plays the whole game through the handlers its buttons call.
// Consent first; then, for every progress slot in order, the lion and the level are chosen in the
// menu and the autopilot plays the level to a win; the way back is the menu button or, now and
// then, the next-level button. Between the wins it pauses and resumes, restarts a level in the
// middle, and lets a lion starve to a loss before restarting. At the end every one of the 48 keys
// holds its slot number, no call was stopped by a fault, and (under scripts/test and scripts/soak)
// the leak checker finds nothing when the process ends.
//
// The suite plays the first slots; scripts/soak sets PROWL_SOAK_SLOTS=48.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Autopilot.h"
#include "app/World.h"
#include "game/GameClasses.h"
#include "game/shared/ProgressKeys.h"
#include "platform/store/MemoryStore.h"

using namespace prowl;

namespace {

constexpr int kShortFormSlots = 2;
constexpr int kMenu = 0;
// An unfed lion starves after 200 s; the failed screen comes 3 s later.
constexpr std::uint64_t kMaxFramesToStarve = 210 * kFramesPerSecond;
// The autopilot wins long before the lion starves.
constexpr std::uint64_t kMaxFramesToWin = 200 * kFramesPerSecond;

int slotCount() {
    const char* text = std::getenv("PROWL_SOAK_SLOTS");
    const int slots = text ? std::atoi(text) : 0;
    return slots > 0 ? std::min(slots, game::kSlotCount) : kShortFormSlots;
}

// What happens in a slot's level before the autopilot plays it to a win.
enum class Detour { None, StarveThenRestart, PauseAndResume, RestartMidway };

Detour detourOf(int slot) {
    if (slot % 4 == 1) return Detour::StarveThenRestart;
    if (slot % 3 == 2) return Detour::PauseAndResume;
    if (slot % 5 == 3) return Detour::RestartMidway;
    return Detour::None;
}

// The player: taps buttons by their handlers and lets frames run, with or without the autopilot.
class Player {
  public:
    explicit Player(World& world) : engine_(world.engine()), devices_(world.devices()) {}

    Scene& scene() { return engine_.scene(); }
    // Whether scene `index` is the one loaded, and loaded whole.
    ::testing::AssertionResult in(int index) {
        if (!engine_.loadError().empty()) return ::testing::AssertionFailure() << engine_.loadError();
        if (scene().buildIndex() != index)
            return ::testing::AssertionFailure() << "in scene " << scene().buildIndex() << ", not " << index;
        return ::testing::AssertionSuccess();
    }

    // Calls `handler` on the first enabled `className` on an active object, as a tap on its
    // button would. False when there is none or the call was stopped.
    bool tap(std::string_view className, std::string_view handler) {
        for (const auto& object : scene().objects()) {
            if (object->destroying() || !object->activeInHierarchy()) continue;
            for (const auto& c : object->components())
                if (c->className() == className && c->enabled()) return engine_.invokeHandler(*c, handler);
        }
        return false;
    }

    void frames(std::uint64_t count, bool autopilot) {
        for (std::uint64_t i = 0; i < count; ++i) frame(autopilot);
    }
    // Runs frames until `done` holds; false when `limit` frames were not enough.
    template <class Done>
    bool framesUntil(Done done, std::uint64_t limit, bool autopilot) {
        for (std::uint64_t i = 0; i < limit; ++i) {
            if (done()) return true;
            frame(autopilot);
        }
        return done();
    }
    // A level's end step stops the game; so does a pause, which the player knows of.
    bool stopped() const { return engine_.timeScale() == 0.0f; }

  private:
    void frame(bool autopilot) {
        if (autopilot)
            for (InputEvent& e : autopilot_.drive(engine_.scene())) devices_.post(std::move(e));
        engine_.runFrame();
    }

    Engine& engine_;
    DeviceInput& devices_;
    Autopilot autopilot_;
};

std::string slotName(int slot) {
    return "slot " + std::to_string(slot) + " (lion " + std::to_string((slot - 1) / game::kLevelCount + 1) +
           ", level " + std::to_string((slot - 1) % game::kLevelCount + 1) + ")";
}

const char* const kLionButtons[] = {"Lion1SelecButton", "Lion2SelectButton", "Lion3SelectButton",
                                    "Lion4SelectButton"};

}  // namespace

TEST(Soak, PlaysEverySlotThroughTheButtons) {
    game::resetGameStatics();
    MemoryStore store;
    World world(store);
    Engine& engine = world.engine();
    ASSERT_TRUE(engine.loadSceneNow(kMenu)) << engine.loadError();
    Player player(world);
    ASSERT_TRUE(player.in(kMenu));
    player.frames(2, false);
    ASSERT_TRUE(player.tap("gdprdialog", "IACCEPT")) << "the consent dialog takes the answer";

    const int slots = slotCount();
    for (int slot = 1; slot <= slots; ++slot) {
        SCOPED_TRACE(slotName(slot));
        const int mode = (slot - 1) / game::kLevelCount;
        const int level = (slot - 1) % game::kLevelCount + 1;
        if (player.in(kMenu)) {
            ASSERT_TRUE(player.tap("MainMenu", "Play"));
            ASSERT_TRUE(player.tap("MainMenu", kLionButtons[mode]));
            ASSERT_TRUE(player.tap("MainMenu", "Level" + std::to_string(level)));
            player.frames(1, false);
        }
        ASSERT_TRUE(player.in(level));

        switch (detourOf(slot)) {
            case Detour::StarveThenRestart:
                ASSERT_TRUE(player.framesUntil([&] { return player.stopped(); }, kMaxFramesToStarve, false))
                    << "the unfed lion starves and the failed screen stops the game";
                EXPECT_FALSE(game::slotWon(store, slot)) << "a loss records nothing";
                ASSERT_TRUE(player.tap("GamePlay", "RestartButton"));
                player.frames(1, false);
                break;
            case Detour::PauseAndResume:
                player.frames(2 * kFramesPerSecond, true);
                ASSERT_TRUE(player.tap("GamePlay", "PauseButton"));
                player.frames(kFramesPerSecond, true);
                ASSERT_TRUE(player.stopped()) << "the pause stops game time";
                ASSERT_TRUE(player.tap("GamePlay", "ResumeButton"));
                break;
            case Detour::RestartMidway:
                player.frames(3 * kFramesPerSecond, true);
                ASSERT_TRUE(player.tap("GamePlay", "RestartButton"));
                player.frames(1, false);
                break;
            case Detour::None:
                break;
        }
        ASSERT_TRUE(player.in(level));
        ASSERT_TRUE(player.framesUntil([&] { return player.stopped(); }, kMaxFramesToWin, true))
            << "the autopilot ends the level";
        ASSERT_TRUE(game::slotWon(store, slot)) << "the level ended in a win";

        const bool onToTheNextLevel = level < game::kLevelCount && slot % 2 == 0 && slot < slots;
        ASSERT_TRUE(player.tap("GamePlay", onToTheNextLevel ? "NextButton" : "MainmenuButton"));
        player.frames(2, false);
        ASSERT_TRUE(player.in(onToTheNextLevel ? level + 1 : kMenu));
    }

    for (int slot = 1; slot <= game::kSlotCount; ++slot)
        EXPECT_EQ(store.get(game::progressKey(slot)), slot <= slots ? slot : 0) << slotName(slot);
    EXPECT_EQ(store.get(game::kConsentKey), 1);
    EXPECT_EQ(engine.faultCount(), 0u) << "no call was stopped by a fault";
}
