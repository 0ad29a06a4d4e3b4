#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace prowl {
namespace {

constexpr double kFramesPerSecond = 60.0;

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    if constexpr (std::is_floating_point_v<T>) {
        // strtod: the browser build's C++ library has no from_chars for floating point. Only plain
        // decimals get this far, as from_chars would take them (no hex, "inf", spaces or leading '+').
        if (text.empty() || text[0] == '+' || text.find_first_not_of("0123456789.eE+-") != std::string::npos)
            return false;
        char* stop = nullptr;
        out = static_cast<T>(std::strtod(text.c_str(), &stop));
        return stop == end;
    } else {
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}

bool parseSeconds(const std::string& text, std::uint64_t& frame) {
    double seconds = 0;
    if (!parseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > 1e7) return false;
    frame = static_cast<std::uint64_t>(std::llround(seconds * kFramesPerSecond));
    return true;
}

}  // namespace

std::string usage() {
    return R"(prowl: a lion hunting game

  prowl                          play in a window (starts in the menu)
  prowl --headless ...           run the same game with no window, no sound, as fast as it goes

Options
  --scene N                      start in scene N (0 the menu, 1-12 the levels)
  --scene-file PATH              start in the scene of a file (with --scene N: as scene N)
  --frames F | --seconds S       stop after F frames or S seconds of frames (60 a second)
  --seed X                       seed of the game's random draws (the same seed, the same game)
  --store PATH                   the save file (default: $XDG_DATA_HOME/prowl/store.txt;
                                 headless runs keep values in memory unless --store is given)
  --memory-store                 keep stored values in memory only
  --log PATH                     write the developer log to PATH ("-": standard error)
  --content DIR                  the content folder
  --summary                      print the state at the end as one JSON object
  --mode M                       the chosen lion 0-3, as the menu's lion buttons set it
  --autopilot                    let the autopilot play the level
  --press Class.Handler@S        call a handler at S seconds, as a tap would
  --stick X,Y@S                  hold the joystick at X,Y (-1..1) from S seconds on
  --focus-loss@S, --focus-gain@S the window loses or gets back the focus at S seconds
  --screenshot PNG               draw off-screen and write the last frame as a PNG
  --size WxH                     window or screenshot size (default 1280x720)
  --fullscreen                   start in full screen (F11 toggles)
  --stats                        at the end, print frames drawn, frames per second and draw
                                 calls per frame as one JSON line
  --help                         this text
)";
}

std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    Options o;
    auto need = [&](std::size_t& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= args.size()) return std::nullopt;
        (void)flag;
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto missing = [&] { return a + " needs a value; see prowl --help"; };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.host = Options::HostKind::Headless;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--memory-store") {
            o.memoryStore = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--scene") {
            auto v = need(i, a);
            int n = 0;
            if (!v) return missing();
            if (!parseNumber(*v, n) || n < 0) return "--scene takes a scene number (0 the menu, 1-12 the levels), not '" + *v + "'";
            o.scene = n;
        } else if (a == "--mode") {
            auto v = need(i, a);
            int m = 0;
            if (!v) return missing();
            if (!parseNumber(*v, m) || m < 0 || m > 3) return "--mode takes a lion number 0-3, not '" + *v + "'";
            o.mode = m;
        } else if (a == "--frames") {
            auto v = need(i, a);
            std::uint64_t f = 0;
            if (!v) return missing();
            if (!parseNumber(*v, f)) return "--frames takes a whole number of frames, not '" + *v + "'";
            o.frames = f;
        } else if (a == "--seconds") {
            auto v = need(i, a);
            std::uint64_t f = 0;
            if (!v) return missing();
            if (!parseSeconds(*v, f)) return "--seconds takes a number of seconds, not '" + *v + "'";
            o.frames = f;
        } else if (a == "--seed") {
            auto v = need(i, a);
            if (!v) return missing();
            if (!parseNumber(*v, o.seed)) return "--seed takes a whole number, not '" + *v + "'";
        } else if (a == "--size") {
            auto v = need(i, a);
            if (!v) return missing();
            const auto x = v->find('x');
            if (x == std::string::npos || !parseNumber(v->substr(0, x), o.width) || !parseNumber(v->substr(x + 1), o.height) ||
                o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192)
                return "--size takes WIDTHxHEIGHT in pixels, for example 1280x720, not '" + *v + "'";
        } else if (a == "--scene-file" || a == "--store" || a == "--log" || a == "--content" || a == "--screenshot") {
            auto v = need(i, a);
            if (!v || v->empty()) return missing();
            (a == "--scene-file" ? o.sceneFile : a == "--store" ? o.storePath : a == "--log" ? o.logPath
                                                 : a == "--content" ? o.contentDir : o.screenshot) = *v;
        } else if (a == "--press" || a == "--stick") {
            auto v = need(i, a);
            if (!v) return missing();
            const auto at = v->rfind('@');
            ScriptedInput in;
            if (at == std::string::npos || !parseSeconds(v->substr(at + 1), in.frame))
                return a + " takes " + (a == "--press" ? "Class.Handler@SECONDS" : "X,Y@SECONDS") + ", not '" + *v + "'";
            const std::string what = v->substr(0, at);
            if (a == "--press") {
                const auto dot = what.find('.');
                if (dot == std::string::npos || dot == 0 || dot + 1 == what.size())
                    return "--press takes Class.Handler@SECONDS, for example GamePlay.PauseButton@2.5, not '" + *v + "'";
                in.className = what.substr(0, dot);
                in.handler = what.substr(dot + 1);
            } else {
                const auto comma = what.find(',');
                float x = 0, y = 0;
                if (comma == std::string::npos || !parseNumber(what.substr(0, comma), x) ||
                    !parseNumber(what.substr(comma + 1), y) || !std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1 ||
                    std::abs(y) > 1)
                    return "--stick takes X,Y@SECONDS with X and Y from -1 to 1, for example 0,1@2, not '" + *v + "'";
                in.stick = Vec2{x, y};
            }
            o.inputs.push_back(std::move(in));
        } else if (a.starts_with("--focus-loss@") || a.starts_with("--focus-gain@")) {
            ScriptedInput in;
            if (!parseSeconds(a.substr(a.find('@') + 1), in.frame))
                return a.substr(0, a.find('@')) + " takes @SECONDS, for example --focus-loss@2.5, not '" + a + "'";
            in.focus = a.starts_with("--focus-gain@");
            o.inputs.push_back(std::move(in));
        } else {
            return "unknown option '" + a + "'; see prowl --help";
        }
    }
    if (!o.storePath.empty() && o.memoryStore) return "--store and --memory-store cannot both be given";
    return o;
}

}  // namespace prowl
