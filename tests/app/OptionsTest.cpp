// The command line: every option read as documented, every mistake a message that says what to do.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Options.h"

using namespace prowl;

namespace {
// Hands argument lists to parseOptions and checks which half of the returned variant comes back:
// Options when the command line is accepted, a message string when it is not. One test reads a
// long command line field by field, and two run tables of short ones, so a new rule for an option
// is usually one new row. The last test takes the list from optionNames and looks each name up in
// the help text and in the README, which ties the written documentation to the parser.
std::variant<Options, std::string> parse(const std::vector<std::string>& args) {
    return parseOptions(args);
}
}  // namespace

TEST(Options, ReadsEveryOption) {
    auto parsed = parse({"--headless",
                         "--scene",
                         "5",
                         "--seconds",
                         "2.5",
                         "--seed",
                         "42",
                         "--store",
                         "/tmp/s.txt",
                         "--log",
                         "-",
                         "--summary",
                         "--mode",
                         "3",
                         "--press",
                         "GamePlay.PauseButton@2.5",
                         "--stick",
                         "0,1@1",
                         "--stick",
                         "-0.5,0.25@9",
                         "--size",
                         "844x390",
                         "--focus-loss@3",
                         "--focus-gain@4.5",
                         "--tap",
                         "gdprdialog/IACCEPT@0.5"});
    // The message after << is evaluated only when the assertion fails. That matters here:
    // std::get<std::string> on a variant holding Options would throw.
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<std::string>(parsed);
    const Options& o = std::get<Options>(parsed);
    EXPECT_EQ(o.host, Options::HostKind::Headless);
    EXPECT_EQ(o.scene, 5);
    // Time is kept in frames, at 60 to the second: 2.5 seconds become 150 frames.
    EXPECT_EQ(o.frames, 150u);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.storePath, "/tmp/s.txt");
    EXPECT_EQ(o.logPath, "-");
    EXPECT_TRUE(o.summary);
    EXPECT_EQ(o.mode, 3);
    using Kind = InputEvent::Kind;
    // Times after the @ turn into frames in the same way, so 0.5 is frame 30 and 4.5 is frame 270.
    // The list keeps the order of the command line and is not sorted by frame: the press at 150
    // stays ahead of the stick at 60, and the tap at 30 comes last.
    const std::vector<TimedInput> scripted = {
        {150, {.kind = Kind::Press, .name = "GamePlay.PauseButton"}},
        {60, {.kind = Kind::Stick, .at = {0, 1}}},
        {540, {.kind = Kind::Stick, .at = {-0.5f, 0.25f}}},
        {180, {.kind = Kind::FocusLost}},
        {270, {.kind = Kind::FocusGained}},
        {30, {.kind = Kind::Tap, .name = "gdprdialog/IACCEPT"}},
    };
    EXPECT_EQ(o.inputs, scripted) << "the scripted inputs are events at their frames, in the order given";
    EXPECT_EQ(o.width, 844);
    EXPECT_EQ(o.height, 390);
}

TEST(Options, TheAutopilotsKindIsAnOptionalWord) {
    using Kind = Options::AutopilotKind;
    // The word after --autopilot may be left out, so the parser has to look at the next argument
    // before taking it. In the third row that argument is --scene, which must stay an option of
    // its own and leave the kind at Sure; in the last row human is taken and --seed is still read
    // after it.
    struct Case {
        std::vector<std::string> args;
        Kind kind;
    };
    const Case cases[] = {
        {{"--scene", "1"}, Kind::Off},
        {{"--autopilot"}, Kind::Sure},
        {{"--autopilot", "--scene", "1"}, Kind::Sure},
        {{"--autopilot", "human"}, Kind::Human},
        {{"--autopilot", "human", "--seed", "7"}, Kind::Human},
    };
    for (const Case& c : cases) {
        auto parsed = parse(c.args);
        ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<Options>(parsed).autopilot, c.kind) << c.args.size();
    }
}

TEST(Options, MistakesSayWhatToDo) {
    // The message is a part of the expected text, not the whole of it, so wording around it can
    // change without breaking a row.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The rows cover a missing value, a value of the wrong type, one out of range and options that
    // exclude each other. Scene numbers are refused on both sides, at -1 and at 13, and a stick
    // axis of 2 or nan is refused too. The --replay and --seed pair stands in both orders, because
    // the conflict must be found whichever option is read first.
    const Case cases[] = {
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", "x"}, "--scene takes a scene number"},
        {{"--scene", "-1"}, "--scene takes a scene number"},
        {{"--mode", "4"}, "--mode takes a lion number 0-3"},
        {{"--frames", "1.5"}, "--frames takes a whole number"},
        {{"--seconds", "-2"}, "--seconds takes a number of seconds"},
        {{"--press", "PauseButton@1"}, "--press takes Class.Handler@SECONDS"},
        {{"--press", "GamePlay.PauseButton"}, "--press takes Class.Handler@SECONDS"},
        {{"--stick", "2,0@1"}, "--stick takes X,Y@SECONDS"},
        {{"--stick", "nan,0@1"}, "--stick takes X,Y@SECONDS"},
        {{"--focus-loss@soon"}, "--focus-loss takes @SECONDS"},
        {{"--focus-loss"}, "--focus-loss takes @SECONDS"},
        {{"--tap", "@1"}, "--tap takes NAME@SECONDS"},
        {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT"},
        {{"--store", "a", "--memory-store"}, "cannot both be given"},
        {{"--scene", "13"}, "--scene takes a scene number"},
        {{"--scene-file", ""}, "--scene-file takes PATH, not an empty value"},
        {{"--screenshot", "x.jpg"}, "--screenshot writes PNG files only"},
        {{"--wav", "x.mp3"}, "--wav writes WAV files only"},
        {{"--autopilot", "robot"}, "--autopilot takes nothing or \"human\""},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        // A replay plays its file's seed, scene and inputs: anything given beside it would be lost.
        {{"--replay", "a.replay", "--seed", "7"}, "leave out --seed"},
        {{"--seed", "7", "--replay", "a.replay"}, "leave out --seed"},
        {{"--replay", "a.replay", "--scene", "3"}, "leave out --scene"},
        {{"--replay", "a.replay", "--focus-loss@2"}, "leave out --focus-loss"},
        {{"--replay", "a.replay", "--seconds", "2"}, "leave out --seconds"},
        {{"--replay", "a.replay", "--control"}, "--control and --replay cannot both be given"},
    };
    for (const auto& c : cases) {
        auto parsed = parse(c.args);
        // On failure the row is named by its first argument, so each row needs at least one.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.args[0];
        EXPECT_NE(std::get<std::string>(parsed).find(c.message), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

// --help and the README's table of options are made for people: both must name every option the
// parser takes, with the value it wants.
TEST(Options, HelpAndReadmeListEveryOption) {
    // PROWL_SOURCE_DIR has to be defined by the build as the source folder. If README.md cannot be
    // opened, the text stays empty and every option is reported as missing from the table.
    std::ifstream file(std::string(PROWL_SOURCE_DIR) + "/README.md");
    std::stringstream readme;
    readme << file.rdbuf();
    const std::string help = usage();
    for (const std::string& name : optionNames()) {
        // An option counts as listed in the help only with two spaces before its name, so a
        // mention inside a sentence after a single space does not pass.
        EXPECT_NE(help.find("  " + name), std::string::npos) << name << " is missing from --help";
        // In the README the name must open a table cell, straight after a bar, a space and a
        // backtick.
        EXPECT_NE(readme.str().find("| `" + name), std::string::npos)
            << name << " is missing from the README's table";
    }
}
