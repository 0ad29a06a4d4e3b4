/*
 * Turns the argument list into Options through one static table: parseOptions finds the row of
 * each argument, works out where its value comes from and hands it to the row's apply function,
 * which checks it and writes it into the options. usage and optionNames walk the same table, so a
 * new row reaches the parser, the help and the name list at once. A refused value comes back as a
 * message and ends the parse there. Rules between options are checked after the last argument, so
 * they hold whatever the order.
 */
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <type_traits>

#include "game/shared/ProgressKeys.h"
#include "platform/engine/Decimal.h"

namespace prowl {
namespace {

// Takes the whole text or fails, so "12x" is no number. Whole numbers also fail when empty, out of
// the type's range, led by '+' or a space, or negative for an unsigned type. A failure can still
// leave something in `out` ("12x" leaves 12), so use it only after true.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        // The browser build's C++ library has no from_chars for floating point. Plain decimals, as
        // from_chars would take them (no leading '+').
        if (text.empty() || text[0] == '+') return false;
        double value = 0;
        // The count read must be the text's whole length, which refuses a decimal with anything
        // after it.
        if (parseDecimal(text, value) != text.size()) return false;
        out = static_cast<T>(value);
        return true;
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}

// Rounds to the nearest frame: at 60 frames a second 2.5 gives 150, and 0.01 gives 0.6, so frame
// 1. The finite test is needed because NaN is neither below 0 nor above the limit and would pass
// both. The limit keeps the product far inside what llround can return. `frame` is written only on
// success.
bool parseSeconds(const std::string& text, std::uint64_t& frame) {
    double seconds = 0;
    if (!parseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > 1e7) return false;
    frame = static_cast<std::uint64_t>(std::llround(seconds * static_cast<double>(kFramesPerSecond)));
    return true;
}

// Whether `path` ends in `extension` (".png"), in any case.
bool endsWith(const std::string& path, std::string_view extension) {
    // The sizes are unsigned: for a shorter path the subtraction below would wrap to a huge start
    // and substr would throw.
    if (path.size() < extension.size()) return false;
    std::string ending = path.substr(path.size() - extension.size());
    // Only the path's ending is lowered, so `extension` has to be given in lower case. Taking the
    // character as unsigned keeps tolower defined for bytes above 127.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ending == extension;
}

// Splits "WHAT@SECONDS" of the scripted inputs; false when there is no '@' or no valid time.
bool splitAt(const std::string& value, std::string& what, std::uint64_t& frame) {
    // The last '@' divides, so the part before it may hold one: "A@B@2" is "A@B" at 2 seconds.
    // That part may also be empty, as in "@2"; the callers check for it.
    const auto at = value.rfind('@');
    if (at == std::string::npos || !parseSeconds(value.substr(at + 1), frame)) return false;
    what = value.substr(0, at);
    return true;
}

// An error message, or nothing when the value was taken.
using Outcome = std::optional<std::string>;

// One option of the command line: its name, the value it takes (empty for a switch), its line of
// --help and what it does to the options. `apply` gets the value (empty for a switch). An attached
// value follows the name in the same argument ("--focus-loss@2.5"), any other the next argument;
// an optional one ("--autopilot [human]") is the next argument when that is no option.
struct OptionRow {
    std::string_view name;
    std::string_view value;
    std::string_view help;
    // A message that starts with '-' is shown as it stands; parseOptions completes any other with
    // the option's name and value. A message must not be empty, since its first character is read.
    std::function<Outcome(Options&, const std::string&)> apply;
    bool attached = false;
    bool optional = false;
};

// Adds the event of a scripted option at its time.
Outcome script(Options& o, std::uint64_t frame, InputEvent event) {
    o.inputs.push_back({frame, std::move(event)});
    return std::nullopt;
}

Outcome setPress(Options& o, const std::string& v) {
    std::string what;
    std::uint64_t frame = 0;
    // A failed split counts as a missing dot, so one test and one message cover both.
    const auto dot = splitAt(v, what, frame) ? what.find('.') : std::string::npos;
    // Both sides of the first dot need text: ".PauseButton@2" and "GamePlay.@2" are refused. The
    // name then goes into the event whole, dot included.
    if (dot == std::string::npos || dot == 0 || dot + 1 == what.size())
        return "--press takes Class.Handler@SECONDS, for example GamePlay.PauseButton@2.5, not '" + v + "'";
    return script(o, frame, {.kind = InputEvent::Kind::Press, .name = what});
}

Outcome setTap(Options& o, const std::string& v) {
    std::string button;
    std::uint64_t frame = 0;
    if (!splitAt(v, button, frame) || button.empty())
        return "--tap takes NAME@SECONDS, for example IACCEPT@1, not '" + v + "'";
    return script(o, frame, {.kind = InputEvent::Kind::Tap, .name = button});
}

Outcome setStick(Options& o, const std::string& v) {
    std::string what;
    std::uint64_t frame = 0;
    // The first comma divides, so a second one lands in Y and makes it fail as a number. "0,1@2"
    // gives x 0, y 1 at frame 120.
    const auto comma = splitAt(v, what, frame) ? what.find(',') : std::string::npos;
    float x = 0, y = 0;
    // The finite tests catch NaN, which the comparisons with 1 would let through. Each axis is
    // checked alone, so 1,1 passes although its length is above 1.
    if (comma == std::string::npos || !parseNumber(what.substr(0, comma), x) ||
        !parseNumber(what.substr(comma + 1), y) || !std::isfinite(x) || !std::isfinite(y) ||
        std::abs(x) > 1 || std::abs(y) > 1)
        return "--stick takes X,Y@SECONDS with X and Y from -1 to 1, for example 0,1@2, not '" + v + "'";
    return script(o, frame, {.kind = InputEvent::Kind::Stick, .at = Vec2{x, y}});
}

// --focus-gain@S (gained) and --focus-loss@S.
template <bool Gained>
Outcome setFocus(Options& o, const std::string& v) {
    std::uint64_t frame = 0;
    if (!parseSeconds(v, frame))
        return std::string(Gained ? "--focus-gain" : "--focus-loss") +
               " takes @SECONDS, for example --focus-loss@2.5, not '" + v + "'";
    return script(o, frame, {.kind = Gained ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost});
}

Outcome setAutopilot(Options& o, const std::string& v) {
    // Empty is what parseOptions passes when no value follows the option.
    if (v.empty())
        o.autopilot = Options::AutopilotKind::Sure;
    else if (v == "human")
        o.autopilot = Options::AutopilotKind::Human;
    else
        return "--autopilot takes nothing or \"human\", not '" + v + "'";
    return std::nullopt;
}

Outcome setSize(Options& o, const std::string& v) {
    // The sides are parsed straight into the options, even if a later check refuses them. A
    // half-set size goes no further, because parseOptions then returns the message in place of the
    // options.
    const auto x = v.find('x');
    if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
        !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 8192 ||
        o.height > 8192)
        return "--size takes WIDTHxHEIGHT in pixels, for example 1280x720, not '" + v + "'";
    return std::nullopt;
}

// A switch that sets one flag.
template <auto Member>
Outcome turnOn(Options& o, const std::string&) {
    o.*Member = true;
    return std::nullopt;
}

// An option whose value is a path or a name, kept as given.
template <auto Member>
Outcome keepText(Options& o, const std::string& v) {
    // With no leading '-', this becomes for example "--log takes PATH, not an empty value".
    if (v.empty()) return std::string("an empty value");
    o.*Member = v;
    return std::nullopt;
}

// Built on the first call and kept to the end of the run, so the row pointers findOption returns
// stay valid. The order of the rows is the order of --help. The two flags that may end a row are
// `attached`, then `optional`: a lone true means attached, as for --focus-loss, and false, true
// means optional, as for --autopilot.
const std::vector<OptionRow>& optionTable() {
    static const std::vector<OptionRow> table = {
        {"--headless", "", "run with no window, no sound, as fast as it goes",
         [](Options& o, const std::string&) -> Outcome {
             o.host = Options::HostKind::Headless;
             return std::nullopt;
         }},
        {"--scene", "N", "start in scene N (0 the menu, 1-12 the levels)",
         [](Options& o, const std::string& v) -> Outcome {
             int n = 0;
             // The check follows game::kLevelCount while the help and the message spell out 1-12,
             // so those texts have to change along with it.
             if (!parseNumber(v, n) || n < 0 || n > game::kLevelCount)
                 return "--scene takes a scene number (0 the menu, 1-12 the levels), not '" + v + "'";
             o.scene = n;
             return std::nullopt;
         }},
        {"--scene-file", "PATH", "start in the scene of a file (with --scene N: as scene N)",
         keepText<&Options::sceneFile>},
        {"--frames", "F", "stop after F frames",
         [](Options& o, const std::string& v) -> Outcome {
             std::uint64_t f = 0;
             if (!parseNumber(v, f)) return "--frames takes a whole number of frames, not '" + v + "'";
             o.frames = f;
             return std::nullopt;
         }},
        {"--seconds", "S", "stop after S seconds of frames (60 a second); headless default 10 s",
         [](Options& o, const std::string& v) -> Outcome {
             std::uint64_t f = 0;
             if (!parseSeconds(v, f)) return "--seconds takes a number of seconds, not '" + v + "'";
             // The same field as --frames, so the later of the two wins: --frames 5 --seconds 10
             // stops after 600 frames.
             o.frames = f;
             return std::nullopt;
         }},
        {"--seed", "X", "seed of the game's random draws (the same seed, the same game)",
         [](Options& o, const std::string& v) -> Outcome {
             if (!parseNumber(v, o.seed)) return "--seed takes a whole number, not '" + v + "'";
             return std::nullopt;
         }},
        {"--store", "PATH",
         "the save file (default: $XDG_DATA_HOME/prowl/store.txt;\n"
         "headless runs keep values in memory unless --store is given)",
         keepText<&Options::storePath>},
        {"--memory-store", "", "keep stored values in memory only", turnOn<&Options::memoryStore>},
        {"--log", "PATH", "write the developer log to PATH (\"-\": standard error)",
         keepText<&Options::logPath>},
        {"--content", "DIR", "the content folder", keepText<&Options::contentDir>},
        {"--summary", "", "print the state at the end as one JSON object", turnOn<&Options::summary>},
        {"--hash-every", "N", "print the state hash every N frames (\"hash FRAME HEX\")",
         [](Options& o, const std::string& v) -> Outcome {
             // 0 is the field's own mark for no hashes, so it is refused as a value.
             if (!parseNumber(v, o.hashEvery) || o.hashEvery == 0)
                 return "--hash-every takes a whole number of frames above 0, not '" + v + "'";
             return std::nullopt;
         }},
        {"--hash-dump", "FRAME",
         "print each part of the state hash (an object, the clock, the store...)\n"
         "at frame FRAME (\"hash-part FRAME NAME HEX\"), to find what two runs differ in",
         [](Options& o, const std::string& v) -> Outcome {
             std::uint64_t frame = 0;
             if (!parseNumber(v, frame) || frame == 0)
                 return "--hash-dump takes a frame number above 0, not '" + v + "'";
             o.hashDump = frame;
             return std::nullopt;
         }},
        {"--record", "FILE", "write the run's seed, scene and inputs to FILE, to replay it",
         keepText<&Options::recordPath>},
        {"--replay", "FILE",
         "play a recorded run back to the same end state: in a window at\n"
         "the game's own speed, to watch it, or with --headless as fast as it goes",
         keepText<&Options::replayPath>},
        {"--control", "",
         "headless: read one JSON command a line on standard input and\n"
         "answer one JSON line on standard output (see the README)",
         [](Options& o, const std::string&) -> Outcome {
             o.control = true;
             // Control implies headless, and no other row sets the host back to a window, so the
             // order of the options does not matter.
             o.host = Options::HostKind::Headless;
             return std::nullopt;
         }},
        {"--mode", "M", "the chosen lion 0-3, as the menu's lion buttons set it",
         [](Options& o, const std::string& v) -> Outcome {
             int m = 0;
             // The lion's number is counted from 0, so kModeCount itself is already out of range.
             if (!parseNumber(v, m) || m < 0 || m >= game::kModeCount)
                 return "--mode takes a lion number 0-3, not '" + v + "'";
             o.mode = m;
             return std::nullopt;
         }},
        {"--autopilot", "[human]",
         "let the autopilot play the level; \"human\": one that plays like a person\n"
         "(reacts late, aims roughly, keeps the thumb on the stick)",
         setAutopilot, false, true},
        {"--press", "Class.Handler@S", "call a handler at S seconds, as a tap would", setPress},
        {"--tap", "NAME@S", "tap the button object NAME at S seconds, as a finger would", setTap},
        {"--stick", "X,Y@S", "hold the joystick at X,Y (-1..1) from S seconds on", setStick},
        {"--focus-loss", "@S", "the window loses the focus at S seconds", setFocus<false>, true},
        {"--focus-gain", "@S", "the window gets the focus back at S seconds", setFocus<true>, true},
        {"--screenshot", "PNG", "draw off-screen and write the last frame as a PNG",
         [](Options& o, const std::string& v) -> Outcome {
             if (!endsWith(v, ".png"))
                 return "--screenshot writes PNG files only: give a path ending in .png, not '" + v + "'";
             o.screenshot = v;
             return std::nullopt;
         }},
        {"--wav", "WAV",
         "headless: mix every sound the run plays and write it\n"
         "as a mono WAV file at the end",
         [](Options& o, const std::string& v) -> Outcome {
             if (!endsWith(v, ".wav"))
                 return "--wav writes WAV files only: give a path ending in .wav, not '" + v + "'";
             o.wav = v;
             return std::nullopt;
         }},
        {"--size", "WxH", "window or screenshot size (default 1280x720)", setSize},
        {"--fullscreen", "", "start in full screen (F11 toggles)", turnOn<&Options::fullscreen>},
        {"--stats", "",
         "at the end, print frames drawn, frames per second and draw\n"
         "calls per frame as one JSON line",
         turnOn<&Options::stats>},
        {"--version", "", "print the version and the build id", turnOn<&Options::version>},
        {"--help", "", "this text", turnOn<&Options::help>},
    };
    return table;
}

const OptionRow* findOption(std::string_view name) {
    // The one short name. It has no row of its own, so usage() and optionNames() do not list it.
    if (name == "-h") name = "--help";
    for (const OptionRow& row : optionTable())
        if (row.name == name) return &row;
    return nullptr;
}

// What a replay file fixes: given beside --replay, each would be silently overridden.
constexpr std::string_view kFixedByAReplay[] = {
    "--scene", "--scene-file", "--seed",  "--mode",       "--store",      "--frames",    "--seconds",
    "--press", "--tap",        "--stick", "--focus-loss", "--focus-gain", "--autopilot", "--record",
};

}  // namespace

std::vector<std::string> optionNames() {
    std::vector<std::string> names;
    for (const OptionRow& row : optionTable()) names.emplace_back(row.name);
    return names;
}

std::string usage() {
    constexpr std::size_t kHelpColumn = 33;
    std::string text =
        "prowl: a lion hunting game\n\n"
        "  prowl                          play in a window (starts in the menu)\n"
        "  prowl --headless ...           run the same game with no window, no sound, as fast as it goes\n\n"
        "Options\n";
    for (const OptionRow& row : optionTable()) {
        // Appended piece by piece: gcc 12 cannot rule out that the literal of a `"x" + string`
        // overlaps the string's own buffer, and warns (-Wrestrict) at -O3.
        std::string left = "  ";
        left += row.name;
        if (!row.value.empty()) {
            // An attached value is shown as it is typed, with no space: --focus-loss@S.
            if (!row.attached) left += ' ';
            left += row.value;
        }
        // Pads to the help column: "  --press Class.Handler@S" is 25 characters and gets 8 spaces.
        // A left part too long for the column still gets one space, so the help never runs into
        // it.
        left.resize(std::max(kHelpColumn, left.size() + 1), ' ');
        std::string_view help = row.help;
        for (std::size_t line = 0; !help.empty(); ++line) {
            // Without a newline find returns npos, which min turns into the end of the text.
            const std::size_t end = std::min(help.find('\n'), help.size());
            text +=
                (line == 0 ? left : std::string(kHelpColumn, ' ')) + std::string(help.substr(0, end)) + "\n";
            // Skips the newline as well. On the last line `end` is already the size, and the min
            // keeps remove_prefix from going past the end, which is undefined.
            help.remove_prefix(std::min(end + 1, help.size()));
        }
    }
    return text;
}

// Works from left to right and applies each option at once: a repeated value replaces the earlier
// one, while scripted inputs add up. `args` must not hold the program's name, since reading starts
// at index 0 and it would be refused as an unknown option.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    Options o;
    std::set<std::string, std::less<>> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        const OptionRow* row = findOption(name);
        if (const auto at = name.find('@'); !row && at != std::string::npos) {
            row = findOption(name.substr(0, at));
            if (row && !row->attached) row = nullptr;
            value = name.substr(at + 1);
            name = name.substr(0, at);
        }
        // Quotes args[i], because `name` may have been cut at the '@'.
        if (!row) return "unknown option '" + args[i] + "'";
        given.emplace(row->name);
        // Catches the bare name. "--focus-loss@" has an '@' with nothing behind it and goes on to
        // setFocus, which refuses the empty time with its own message.
        if (row->attached && value.empty() && args[i].find('@') == std::string::npos)
            return name + " takes @SECONDS, for example " + name + "@2.5";
        if (row->optional) {
            // "--autopilot --seed 5" leaves --seed for the next turn. Any word without a leading
            // '-' is taken as the value, and the setter refuses it if it does not fit.
            if (i + 1 < args.size() && !args[i + 1].starts_with("-")) value = args[++i];
        } else if (!row->value.empty() && !row->attached) {
            // A required value is taken even when it starts with '-', which "--log -" and "--stick
            // -1,0@2" depend on. It also means that "--log --stats" logs to a file named --stats.
            if (i + 1 >= args.size()) return name + " needs a value";
            value = args[++i];
        }
        if (Outcome error = row->apply(o, value)) {
            if (error->front() != '-') return name + " takes " + std::string(row->value) + ", not " + *error;
            return *error;
        }
    }
    if (!o.storePath.empty() && o.memoryStore) return "--store and --memory-store cannot both be given";
    // Looks at what was given rather than at the values, because a field cannot tell a default
    // from the same value typed out: --seed is refused even with the seed the file holds. The
    // message names the first clash in the list's order.
    if (!o.replayPath.empty())
        for (std::string_view fixed : kFixedByAReplay)
            if (given.contains(fixed))
                return "--replay plays the seed, scene, lion, store, inputs and frames of its file: leave "
                       "out " +
                       std::string(fixed);
    if (!o.recordPath.empty() && (!o.sceneFile.empty() || o.control))
        return "--record records the scenes of the game and the player's inputs: it cannot record a "
               "--scene-file or a --control run";
    if (o.control && !o.replayPath.empty()) return "--control and --replay cannot both be given";
    return o;
}

}  // namespace prowl
