// The level's one sound switch on the real content: it shows the state, and the player's choice
// holds in the next level, the next start of the game and the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "game/shared/SceneNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "tests/e2e/GameRun.h"
#include "tests/support/TempFolder.h"

namespace prowl {
namespace {

using test::GameRun;

bool levelMuted(GameRun& run) {
    return run.scene().find(game::UiCameraObjectName)->get<AudioSource>()->mute;
}

// Whether the mixer's master bus, which every sound goes through, is silent while voices play on.
bool everythingSilent(GameRun& run) {
    const Mixer& mixer = run.world().audio().mixer();
    return mixer.playingCount() > 0 && mixer.volume(Bus::Master) == 0.0f;
}

// The loudest sample of the next tenth of a second the mixer makes, after a tenth that lets a
// change of volume glide to its end.
float loudestNext(GameRun& run) {
    std::array<float, Mixer::kSampleRate / 10> gliding{};
    run.world().audio().mixer().render(gliding);
    std::array<float, Mixer::kSampleRate / 10> samples{};
    run.world().audio().mixer().render(samples);
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    return loudest;
}

// A player away from the window (its focus gone, or minimised) hears nothing, in the menu as in a
// level, and hears the game again on coming back; the game itself plays on exactly as it would.
TEST(SoundSwitch, APlayerAwayFromTheWindowHearsNothingUntilBack) {
    for (const char* scene : {"0", "1"}) {
        SCOPED_TRACE(std::string("scene ") + scene);
        GameRun heard({"--scene", scene});
        GameRun away({"--scene", scene});
        // Both runs play and mix alike; what the one away makes is what its player would hear.
        const auto both = [&](double seconds) {
            heard.run(seconds);
            away.run(seconds);
            loudestNext(heard);
            return loudestNext(away);
        };
        ASSERT_GT(both(1.0), 0.0f) << "the scene sounds to begin with";
        away.world().setPlayerAway(true);
        EXPECT_EQ(both(0.5), 0.0f);
        EXPECT_TRUE(everythingSilent(away));
        away.world().setPlayerAway(false);
        EXPECT_GT(both(0.5), 0.0f);
        EXPECT_FALSE(everythingSilent(away));
        EXPECT_EQ(away.summary()["hash"], heard.summary()["hash"]) << "the game played on as it would";
    }
}

TEST(SoundSwitch, OneButtonShowsTheStateAndTheChoiceOutlivesTheRun) {
    const test::TempFolder folder;
    const std::string store = (folder / "store.txt").string();
    {
        GameRun run({"--scene", "1", "--store", store});
        EXPECT_FALSE(levelMuted(run));
        EXPECT_FALSE(run.tap("GamePlay.SoundOn")) << "sound on: only the switch that turns it off shows";
        ASSERT_TRUE(run.tap("GamePlay.SoundOff"));
        EXPECT_TRUE(levelMuted(run));
        EXPECT_FALSE(run.tap("GamePlay.SoundOff")) << "the same place now offers SoundOn";
        EXPECT_TRUE(everythingSilent(run));
    }
    {
        GameRun run({"--scene", "4", "--store", store});
        EXPECT_TRUE(levelMuted(run)) << "another level, another start of the game: still off";
        EXPECT_TRUE(everythingSilent(run));
        ASSERT_TRUE(run.tap("GamePlay.PauseButton"));
        ASSERT_TRUE(run.tap("GamePlay.ResumeButton"));
        EXPECT_TRUE(levelMuted(run)) << "resuming keeps it off";
    }
    {
        GameRun run({"--scene", "0", "--store", store});
        run.run(0.5);
        EXPECT_TRUE(everythingSilent(run)) << "the menu is silent too";
    }
    {
        GameRun run({"--scene", "1", "--store", store});
        ASSERT_TRUE(run.tap("GamePlay.SoundOn"));
        EXPECT_FALSE(levelMuted(run));
        EXPECT_FALSE(everythingSilent(run));
    }
}

}  // namespace
}  // namespace prowl
