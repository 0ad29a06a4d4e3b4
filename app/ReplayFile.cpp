/*
 * Turns a recorded run into lines of text and back. For writing, the caller joins what
 * replayHeader, replayLine (once per event) and replayEnd return, in that order. For reading,
 * readReplay takes a file and readReplayText takes text already in memory; both end in readLines,
 * which splits lines with Words and fills a RecordedRun that playBack can move into the options.
 * The kKinds table serves both directions and gives each kind its name and the Shape of its
 * arguments. Failures travel as message strings, and inside readLines an empty string means
 * success.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/Decimal.h"
#include "platform/engine/TextFile.h"

namespace prowl {
namespace {

constexpr std::string_view kMagic = "prowl-replay";
constexpr int kFormat = 1;
// Far above any real run (a level is a few kilobytes, a day of frames some millions): what a
// damaged or hostile file cannot make the game read or run past.
constexpr std::uintmax_t kMostBytes = 64u << 20;
// A day at 60 frames a second: 60 * 60 * 60 * 24 = 5,184,000. An end line with a larger number is
// refused.
constexpr std::uint64_t kMostFrames = 60ull * 60 * 60 * 24;
// Also the most of a bad line that its error message quotes.
constexpr std::size_t kLongestName = 200;
constexpr std::size_t kMostHeldButtons = 32;
constexpr int kMostPointers = 16;
constexpr float kFarthestPointer = 1e6f;
constexpr float kWidestScreen = 1e6f;  // UI units: the short side is 720
constexpr float kMostInset = 0.25f;    // of a side, as UiScreen::ofPixels leaves at most

using Kind = InputEvent::Kind;

// What follows an event's frame and kind on its line.
enum class Shape { Bare, Named, Pointer, Stick, Pad, Screen };

struct KindName {
    Kind kind;
    std::string_view name;
    Shape shape;
};

// Both kindOf and kindNamed search this table, so each kind needs one row, with a name no other
// row has. A new row needs the array size raised with it; a size raised alone leaves an entry with
// an empty name.
constexpr std::array<KindName, 13> kKinds = {{
    {Kind::KeyDown, "key-down", Shape::Named},
    {Kind::KeyUp, "key-up", Shape::Named},
    {Kind::PointerDown, "pointer-down", Shape::Pointer},
    {Kind::PointerMove, "pointer-move", Shape::Pointer},
    {Kind::PointerUp, "pointer-up", Shape::Pointer},
    {Kind::PointerCancel, "pointer-cancel", Shape::Pointer},
    {Kind::Gamepad, "pad", Shape::Pad},
    {Kind::FocusLost, "focus-lost", Shape::Bare},
    {Kind::FocusGained, "focus-gained", Shape::Bare},
    {Kind::Press, "press", Shape::Named},
    {Kind::Tap, "tap", Shape::Named},
    {Kind::Stick, "stick", Shape::Stick},
    {Kind::Screen, "screen", Shape::Screen},
}};

// A kind without a row falls back to the first one and would be written as key-down, so a new kind
// needs its row before it is recorded.
const KindName& kindOf(Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds.front();
}

const KindName* kindNamed(std::string_view name) {
    for (const KindName& k : kKinds)
        if (k.name == name) return &k;
    return nullptr;
}

// Nine significant digits give back the same float when read.
std::string number(float v) {
    return formatGeneral(static_cast<double>(v), 9);
}

// A name in a replay: printable, no spaces, not too long.
bool validName(std::string_view name) {
    if (name.empty() || name.size() > kLongestName) return false;
    // Bytes outside ASCII fail whether char is signed or not: as negative values they lie below
    // the space, as large ones above '~'.
    for (char c : name)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// The words of one line, read one at a time (no C++ streams: the browser build reads replays
// too, and streams would bring their locale machinery into its download).
class Words {
  public:
    explicit Words(std::string_view line) : rest_(line) {}
    bool word(std::string& out) {
        const std::size_t start = rest_.find_first_not_of(kSpace);
        if (start == std::string_view::npos) return false;
        // The last word of a line has no space after it; find_first_of then gives npos, which min
        // turns into the end of the line.
        const std::size_t end = std::min(rest_.find_first_of(kSpace, start), rest_.size());
        out.assign(rest_.substr(start, end - start));
        rest_.remove_prefix(end);
        return true;
    }
    bool name(std::string& out) { return word(out) && validName(out); }
    // The word must be a number from end to end: "12x" stops at the x and is refused. So is a
    // value too large for T, or a minus sign when T is unsigned.
    template <class T>
    bool whole(T& out) {
        std::string w;
        if (!word(w)) return false;
        auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), out);
        return error == std::errc() && end == w.data() + w.size();
    }
    // The limit counts on both sides and is itself allowed: with 1.0, both -1 and 1 pass and 1.5
    // does not.
    bool real(float& out, float limit) {
        std::string w;
        if (!word(w) || parseDecimal(w, out) != w.size()) return false;
        return std::isfinite(out) && std::abs(out) <= limit;
    }
    bool done() const { return rest_.find_first_not_of(kSpace) == std::string_view::npos; }

  private:
    // The carriage return counts as a space, so a file with CRLF line breaks reads the same.
    static constexpr std::string_view kSpace = " \t\r\v\f";
    // A view into the caller's line, which must stay alive and unchanged while words are read from
    // it.
    std::string_view rest_;
};

// "WIDTH HEIGHT LEFT TOP RIGHT BOTTOM": the size in UI units, then the insets.
bool readScreen(Words& words, UiScreen& screen) {
    SafeInsets& in = screen.insets;
    // The && chain reads the words in the order they stand on the line and stops at the first bad
    // one. Each inset ends up between 0 and 0.25, so left and right together leave at least half
    // of the width.
    return words.real(screen.size.x, kWidestScreen) && words.real(screen.size.y, kWidestScreen) &&
           screen.size.x > 0.0f && screen.size.y > 0.0f && words.real(in.left, kMostInset) &&
           words.real(in.top, kMostInset) && words.real(in.right, kMostInset) &&
           words.real(in.bottom, kMostInset) && in.left >= 0.0f && in.top >= 0.0f && in.right >= 0.0f &&
           in.bottom >= 0.0f;
}

// Takes the words that the shape calls for and checks their ranges as it goes. On false, e may be
// partly filled; readLines then gives up on the whole text.
bool readArguments(Words& words, Shape shape, InputEvent& e) {
    switch (shape) {
        case Shape::Bare:
            return true;
        case Shape::Named:
            return words.name(e.name);
        case Shape::Pointer:
            return words.whole(e.pointer) && e.pointer >= 0 && e.pointer < kMostPointers &&
                   words.real(e.at.x, kFarthestPointer) && words.real(e.at.y, kFarthestPointer);
        case Shape::Stick:
            return words.real(e.at.x, 1.0f) && words.real(e.at.y, 1.0f);
        case Shape::Pad: {
            if (!words.real(e.pad.leftStick.x, 1.0f) || !words.real(e.pad.leftStick.y, 1.0f)) return false;
            // The held buttons have no count before them: they are whatever is left of the line.
            // Once 32 are held, a further name is refused, even one that is already there.
            for (std::string held; words.word(held);) {
                if (!validName(held) || e.pad.held.size() >= kMostHeldButtons) return false;
                e.pad.held.insert(held);
            }
            return true;
        }
        case Shape::Screen:
            return readScreen(words, e.screen);
    }
    return false;
}

// The event of a line "FRAME KIND ARGUMENTS..."; false when the line is no event.
bool readEvent(const std::string& line, TimedInput& input) {
    Words words(line);
    std::string kindName;
    if (!words.whole(input.frame) || !words.word(kindName)) return false;
    const KindName* kind = kindNamed(kindName);
    if (!kind) return false;
    // Starts from a fresh event, so the fields this kind's shape does not read keep their
    // defaults.
    input.event = InputEvent{.kind = kind->kind};
    return readArguments(words, kind->shape, input.event) && words.done();
}

// Reads the header line "KEY VALUE"; false when the line is not that.
template <class T>
bool readHeader(const std::string& line, std::string_view key, T& value) {
    Words words(line);
    std::string found;
    if (!words.word(found) || found != key) return false;
    if constexpr (std::is_same_v<T, std::string>) {
        return words.name(value) && words.done();
    } else {
        return words.whole(value) && words.done();
    }
}

// Reads the header and the events of a replay's text into `run`; an empty string when all is well.
std::string readLines(std::string_view text, std::string_view buildId, RecordedRun& run) {
    std::string line;
    std::size_t number = 0;
    // The next line, without its line break; false at the end of the text.
    auto next = [&] {
        ++number;
        if (text.empty()) return false;
        const std::size_t end = std::min(text.find('\n'), text.size());
        line.assign(text.substr(0, end));
        // The min covers a last line without a line break. When there is one, it is removed with
        // its line, so a break at the very end starts no further line.
        text.remove_prefix(std::min(end + 1, text.size()));
        return true;
    };
    auto bad = [&](std::string_view what) {
        return "line " + std::to_string(number) + ": " + std::string(what);
    };

    int format = 0;
    if (!next() || !readHeader(line, kMagic, format)) return "this is no prowl replay file";
    if (format != kFormat)
        return "the replay is of format " + std::to_string(format) + "; this build reads format " +
               std::to_string(kFormat);
    std::string build;
    if (!next() || !readHeader(line, "build", build)) return bad("expected the build id (build HEX)");
    // Compared before the seed is read, so a replay of another build gets this message and not a
    // complaint about some later line.
    if (build != buildId)
        return "the replay was made by build " + build + " and this is build " + std::string(buildId) +
               "; another build plays a different game, so it is not replayed";
    if (!next() || !readHeader(line, "seed", run.seed)) return bad("expected the seed (seed N)");
    if (!next() || !readHeader(line, "scene", run.scene) || run.scene < 0 || run.scene > 12)
        return bad("expected the first scene (scene 0-12)");
    // Optional lines are known by their first word and may stand anywhere before the end line. A
    // repeated mode or can-quit replaces the earlier value, while store lines add up in order. One
    // with a bad value, such as "mode 4", falls to the last branch and is reported as no input
    // event, because its first word is no frame number.
    while (next()) {
        int value = 0;
        std::string key;
        Words words(line);
        std::string first;
        words.word(first);
        if (first == "mode" && readHeader(line, "mode", value) && value >= 0 && value < 4) {
            run.mode = value;
        } else if (first == "store" && words.name(key) && words.whole(value) && words.done()) {
            run.store.emplace_back(key, value);
        } else if (first == "can-quit" && readHeader(line, "can-quit", value) && (value == 0 || value == 1)) {
            run.canQuit = value == 1;
        } else if (first == "end") {
            if (!readHeader(line, "end", run.frames) || run.frames > kMostFrames)
                return bad("expected the frames run (end N)");
            // The frames in inputs never decrease, so testing the last event is enough. With "end
            // 240", an event on frame 240 passes and one on 241 does not.
            if (!run.inputs.empty() && run.inputs.back().frame > run.frames)
                return bad("an event comes after the end");
            // Even an empty line after the end line is refused.
            if (next()) return bad("nothing may follow the end line");
            return {};
        } else {
            TimedInput input;
            if (!readEvent(line, input))
                return bad("not an input event: '" + line.substr(0, kLongestName) + "'");
            // Equal frames pass, since one frame can receive several events.
            if (!run.inputs.empty() && input.frame < run.inputs.back().frame)
                return bad("the events go back in time");
            run.inputs.push_back(std::move(input));
        }
    }
    return "the replay has no end line: the recording was cut short";
}

}  // namespace

std::string replayHeader(std::string_view buildId, const RecordedRun& run) {
    std::string text = std::string(kMagic) + " " + std::to_string(kFormat) + "\nbuild " +
                       std::string(buildId) + "\nseed " + std::to_string(run.seed) + "\nscene " +
                       std::to_string(run.scene) + "\n";
    // Values at their defaults get no line: readLines fills a new RecordedRun, which has no mode
    // and has canQuit true.
    if (run.mode) text += "mode " + std::to_string(*run.mode) + "\n";
    for (const auto& [key, value] : run.store) text += "store " + key + " " + std::to_string(value) + "\n";
    if (!run.canQuit) text += "can-quit 0\n";
    return text;
}

// Writes the words in the order readArguments takes them, so the two switches must change
// together. A pointer-down of pointer 1 at (10.5, 20) on frame 7 gives "7 pointer-down 1 10.5 20".
// Names go in without quotes, so a space in one would split it in two on reading.
std::string replayLine(const TimedInput& input) {
    const InputEvent& e = input.event;
    const KindName& kind = kindOf(e.kind);
    std::string line = std::to_string(input.frame) + " " + std::string(kind.name);
    switch (kind.shape) {
        case Shape::Bare:
            break;
        case Shape::Named:
            line += " " + e.name;
            break;
        case Shape::Pointer:
            line += " " + std::to_string(e.pointer) + " " + number(e.at.x) + " " + number(e.at.y);
            break;
        case Shape::Stick:
            line += " " + number(e.at.x) + " " + number(e.at.y);
            break;
        case Shape::Pad:
            line += " " + number(e.pad.leftStick.x) + " " + number(e.pad.leftStick.y);
            for (const std::string& held : e.pad.held) line += " " + held;
            break;
        case Shape::Screen: {
            const SafeInsets& in = e.screen.insets;
            line += " " + number(e.screen.size.x) + " " + number(e.screen.size.y) + " " + number(in.left) +
                    " " + number(in.top) + " " + number(in.right) + " " + number(in.bottom);
            break;
        }
    }
    return line + "\n";
}

std::string replayEnd(std::uint64_t frames) {
    return "end " + std::to_string(frames) + "\n";
}

std::variant<RecordedRun, std::string> readReplayText(std::string_view text, std::string_view buildId) {
    if (text.size() > kMostBytes)
        return "the replay is too large to be one (" + std::to_string(text.size()) + " bytes)";
    RecordedRun run;
    if (std::string problem = readLines(text, buildId, run); !problem.empty()) return problem;
    return run;
}

std::variant<RecordedRun, std::string> readReplay(const std::string& path, std::string_view buildId) {
    std::error_code error;
    // The size is asked first so that a file over the limit is not loaded at all. The error_code
    // form reports a missing file as a message instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return "cannot read the replay " + path + ": " + error.message();
    if (size > kMostBytes)
        return "the replay " + path + " is too large to be one (" + std::to_string(size) + " bytes)";
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) return "cannot read the replay " + path;
    auto run = readReplayText(*text, buildId);
    if (auto* problem = std::get_if<std::string>(&run)) return "replay " + path + ": " + *problem;
    return run;
}

// Overwrites just these options; the others keep what they had. The run is taken by value so that
// its store and inputs can be moved out.
void playBack(Options& options, RecordedRun run) {
    options.seed = run.seed;
    options.scene = run.scene;
    options.mode = run.mode;
    options.startStore = std::move(run.store);
    options.canQuit = run.canQuit;
    options.inputs = std::move(run.inputs);
    options.frames = run.frames;
}

}  // namespace prowl
