#pragma once
// The command line of the prowl executable.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Random.h"
#include "platform/input/InputEvent.h"

namespace prowl {

// A headless run without --frames or --seconds: 10 s of frames.
inline constexpr std::uint64_t kDefaultHeadlessFrames = 10 * kFramesPerSecond;

struct Options {
    enum class HostKind { Window, Headless };
    // Off; the sure autopilot (--autopilot); the one that plays like a person (--autopilot human).
    enum class AutopilotKind { Off, Sure, Human };
    HostKind host = HostKind::Window;
    std::optional<int> scene;             // --scene N (default: the menu, 0)
    std::string sceneFile;                // --scene-file PATH
    std::optional<std::uint64_t> frames;  // --frames F, or --seconds S x 60
    std::uint64_t seed = kDefaultSeed;
    std::string storePath;                  // --store PATH
    bool memoryStore = false;               // --memory-store
    std::string logPath;                    // --log PATH ("-" for standard error)
    std::string contentDir;                 // --content DIR
    bool summary = false;                   // --summary
    std::uint64_t hashEvery = 0;            // --hash-every N: print the state hash every N frames (0: never)
    std::optional<std::uint64_t> hashDump;  // --hash-dump FRAME: the hash's parts at that frame
    std::string recordPath;                 // --record FILE
    std::string replayPath;                 // --replay FILE
    bool control = false;                   // --control: headless, played by JSON lines on standard input
    // Whether the menu has a quit button: a page has none, and a replay quits as its host could.
    bool canQuit = true;
    std::vector<std::pair<std::string, int>>
        startStore;                                // a replay's: what the store held when its run began
    std::optional<int> mode;                       // --mode M, as the menu's lion buttons set it
    AutopilotKind autopilot = AutopilotKind::Off;  // --autopilot [human]
    std::vector<TimedInput>
        inputs;              // --press, --tap, --stick, --focus-loss, --focus-gain, in the order given
    std::string screenshot;  // --screenshot PNG
    std::string wav;         // --wav WAV: headless, what the mixer made
    int width = 1280, height = 720;  // --size WxH
    bool fullscreen = false;         // --fullscreen
    bool stats = false;              // --stats: frames drawn, fps and draw calls at exit
    bool help = false;
    bool version = false;  // --version
};

// Options from the arguments, or a message that says what is wrong and what to do.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args);
// The usage text of --help: every option of the table, with its value and what it does.
std::string usage();
// The names of every option ("--scene", ...), in the order --help lists them.
std::vector<std::string> optionNames();

}  // namespace prowl
