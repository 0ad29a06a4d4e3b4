// A replay file gives back every kind of input event exactly as it was written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ReplayFile.h"
#include "tests/support/TempFolder.h"

namespace prowl {
namespace {

using Kind = InputEvent::Kind;

// Builds a run in memory, writes it as header, one line per event and end line, then reads the
// file back and compares it field by field.
TEST(ReplayFile, EveryKindOfEventComesBackExactly) {
    // The seed has its top bit set and needs more than 53 bits, so passing it through a signed
    // 64-bit integer or a double would change it.
    RecordedRun run{.seed = 0xfeedface12345678ull,
                    .scene = 7,
                    .mode = 3,
                    .store = {{"PPOne", 1}, {"OptMasterVolume", 40}},
                    .canQuit = false};
    // Frames never go down, but events may share one, as at 0, 9 and 30. Floats such as
    // 0.333333343f need nine significant digits to come back exactly.
    run.inputs = {
        {0, {.kind = Kind::KeyDown, .name = "Escape"}},
        {0, {.kind = Kind::KeyUp, .name = "Escape"}},
        {3, {.kind = Kind::PointerDown, .at = {0.1f, -123.456789f}, .pointer = 2}},
        {4, {.kind = Kind::PointerMove, .at = {1e-7f, 3.0f}, .pointer = 2}},
        {5, {.kind = Kind::PointerUp, .at = {-0.0f, 640.5f}, .pointer = 2}},
        {6, {.kind = Kind::PointerCancel, .pointer = 1}},
        {9, {.kind = Kind::Gamepad, .pad = {.leftStick = {0.333333343f, -1.0f}, .held = {"PadSouth", "Up"}}}},
        {9, {.kind = Kind::Gamepad}},
        {12, {.kind = Kind::FocusLost}},
        {13, {.kind = Kind::FocusGained}},
        {20, {.kind = Kind::Press, .name = "GamePlay.PauseButton"}},
        {21, {.kind = Kind::Tap, .name = "ResumeButton"}},
        {30, {.kind = Kind::Stick, .at = {0.1f, 0.7f}}},
        {30, {.kind = Kind::Screen, .screen = {{1557.92322f, 720.0f}, {0.0412f, 0.0f, 0.25f, 0.03f}}}},
    };
    // The last events are on frame 30, and counting from 0 that makes 31 frames.
    run.frames = 31;
    std::string text = replayHeader("00000000000000aa", run);
    for (const TimedInput& input : run.inputs) text += replayLine(input);
    text += replayEnd(run.frames);
    const prowl::test::TempFolder folder;
    const auto path = folder / "run.replay";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // readReplay opens it.
    std::ofstream(path) << text;

    auto read = readReplay(path.string(), "00000000000000aa");
    // On failure the variant holds a message instead of a run; stopping here keeps the std::get
    // below from throwing.
    ASSERT_TRUE(std::holds_alternative<RecordedRun>(read)) << std::get<std::string>(read) << "\n" << text;
    const RecordedRun& back = std::get<RecordedRun>(read);
    EXPECT_EQ(back.seed, run.seed);
    EXPECT_EQ(back.scene, run.scene);
    EXPECT_EQ(back.mode, run.mode);
    EXPECT_EQ(back.store, run.store);
    EXPECT_FALSE(back.canQuit) << "recorded on a page";
    EXPECT_EQ(back.frames, run.frames);
    // Equal sizes are required first, since the loop indexes both lists by the same i.
    ASSERT_EQ(back.inputs.size(), run.inputs.size());
    for (std::size_t i = 0; i < run.inputs.size(); ++i)
        EXPECT_EQ(back.inputs[i], run.inputs[i]) << replayLine(run.inputs[i]);
}

}  // namespace
}  // namespace prowl
