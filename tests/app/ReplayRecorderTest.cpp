// The recorder keeps most events as numbers until their lines are wanted: whatever mix of events
// comes and whenever the text is asked for or a file is started, it must hold what writing every
// event's line as it came gives.

#include <gtest/gtest.h>

#include <vector>

#include "app/ReplayRecorder.h"
#include "tests/support/TempFolder.h"

namespace prowl {
namespace {

using Kind = InputEvent::Kind;

TEST(ReplayRecorder, HoldsEveryEventsLineInTheOrderTheEventsCame) {
    const RecordedRun start{.seed = 7, .scene = 12, .mode = 1};
    const std::vector<TimedInput> inputs = {
        {1, {.kind = Kind::Stick, .at = {0.25f, 1.0f}}},
        {2, {.kind = Kind::Stick, .at = {-0.0f, 0.333333343f}}},
        {2, {.kind = Kind::Tap, .name = "Panels/JumpButton"}},
        {2, {.kind = Kind::Tap, .name = "Panels/JumpButton"}},
        {3, {.kind = Kind::Stick, .at = {1e-7f, -1.0f}}},
        {3, {.kind = Kind::KeyDown, .name = "Escape"}},
        {4, {.kind = Kind::PointerDown, .at = {10.5f, 20.0f}, .pointer = 1}},
        {4, {.kind = Kind::Gamepad, .pad = {.leftStick = {0.5f, -1.0f}, .held = {"PadSouth"}}}},
        {5, {.kind = Kind::Stick, .at = {0.5f, 0.5f}}},
        {5, {.kind = Kind::Press, .name = "GamePlay.PauseButton"}},
        {5, {.kind = Kind::FocusLost}},
        {6, {.kind = Kind::Screen, .screen = {{1280.0f, 720.0f}, {0.0f, 0.0f, 0.0f, 0.0f}}}},
        {6, {.kind = Kind::PointerCancel, .pointer = 2}},
        {7, {.kind = Kind::Stick, .at = {0.0f, 0.0f}}},
    };
    std::string expected = replayHeader("00000000000000aa", start);
    // Asked for once at the end, after each event, and once the file is started halfway: the
    // same text each time.
    ReplayRecorder kept("00000000000000aa", start);
    ReplayRecorder asked("00000000000000aa", start);
    ReplayRecorder filed("00000000000000aa", start);
    const prowl::test::TempFolder folder;
    const auto path = folder / "run.replay";
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        expected += replayLine(inputs[i]);
        kept.write(inputs[i].frame, inputs[i].event);
        asked.write(inputs[i].frame, inputs[i].event);
        EXPECT_EQ(asked.replay(inputs[i].frame + 1), expected + replayEnd(inputs[i].frame + 1))
            << "after " << i;
        filed.write(inputs[i].frame, inputs[i].event);
        if (i == 1) {
            ASSERT_TRUE(filed.writeTo(path.string()));
        }
    }
    EXPECT_EQ(kept.replay(8), expected + replayEnd(8));
    EXPECT_EQ(filed.replay(8), expected + replayEnd(8));
    ASSERT_TRUE(filed.finish(8));
    EXPECT_EQ(prowl::test::readBytes(path), expected + replayEnd(8))
        << "the file, from before it was started";
}

}  // namespace
}  // namespace prowl
