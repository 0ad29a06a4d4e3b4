#pragma once
// A recorded run as a text file, one line each: the format line, the build id, the seed, the
// first scene, the chosen lion, the store the run began with, "can-quit 0" where the host had
// nothing to quit (a page), then every input event with the frame whose input step it reached,
// and the number of frames run. A level of play is a few kilobytes. Reading checks everything: a
// damaged or hostile file gets a message naming its line, and a file another build made is
// refused (its inputs would play a different game).
//
//   prowl-replay 1
//   build 0123456789abcdef
//   seed 24301
//   scene 5
//   mode 2
//   store PPOne 1
//   0 screen 1558.15381 720 0 0 0 0
//   120 stick 0.5 1
//   150 press GamePlay.PauseButton
//   end 240

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/Options.h"
#include "platform/input/InputEvent.h"

namespace prowl {

struct RecordedRun {
    std::uint64_t seed = 0;
    int scene = 0;
    std::optional<int> mode{};
    std::vector<std::pair<std::string, int>> store{};
    // Whether the host could quit: the menu's quit button is a part of the game's state, which the
    // page's menu does not have.
    bool canQuit = true;
    std::vector<TimedInput> inputs{};  // in the order they came
    std::uint64_t frames = 0;
};

// The lines before the first event.
std::string replayHeader(std::string_view buildId, const RecordedRun& run);
// One event's line, with its newline.
std::string replayLine(const TimedInput& input);
// The last line.
std::string replayEnd(std::uint64_t frames);

// The run in the file at `path`, or a message that says what is wrong with it.
std::variant<RecordedRun, std::string> readReplay(const std::string& path, std::string_view buildId);
// The run a replay's text holds (a file dropped on the page), or what is wrong with it.
std::variant<RecordedRun, std::string> readReplayText(std::string_view text, std::string_view buildId);

// Makes `options` play `run` back: its seed, first scene, lion, store, quit button, inputs and
// length.
void playBack(Options& options, RecordedRun run);

}  // namespace prowl
