// The prowl executable run headless on the real content with scripted input and the autopilot,
// read back through its summary.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ProwlProcess.h"

using prowl::test::ProwlRun;
using prowl::test::runProwl;

namespace {

// Runs prowl headless with `args` and returns the summary it prints at the end.
nlohmann::json summaryOf(const std::string& args) {
    // The expectation does not stop the function, since a fatal assertion cannot be used where a
    // value is returned. After a failed run the caller still gets whatever the output yields, so
    // it should check that before indexing.
    const ProwlRun run = runProwl("--headless --summary " + args);
    EXPECT_EQ(run.exitCode, 0) << args << "\n" << run.err;
    return prowl::test::summaryIn(run.out);
}

double headingOf(const nlohmann::json& s) {
    return s["lion"]["heading"].get<double>();
}

TEST(CommandLine, TheStickHeldAndLetGoMovesTheLionThenAPressPausesTheLevel) {
    // An untouched run of the same level and mode gives the starting heading and position, so
    // neither is written here as a number.
    const auto still = summaryOf("--scene 5 --mode 2 --seconds 2");
    // The stick is held from 0.5 s to 1.5 s, and the second before the pause gives the lion time
    // to come to a stand. Running on to 4 s shows that game time stays where the pause left it.
    const auto moved = summaryOf(
        "--scene 5 --mode 2 --stick 0.5,1@0.5 --stick 0,0@1.5 --press GamePlay.PauseButton@2.5 --seconds 4");
    ASSERT_TRUE(moved.is_object() && still.is_object());
    EXPECT_EQ(moved["mode"], 2);
    EXPECT_EQ(moved["outcome"], "playing");
    EXPECT_EQ(moved["timeScale"], 0.0);
    // The press enters at the input step of the frame at 2.5 s, as a tap would: that frame's time
    // has already run.
    EXPECT_NEAR(moved["gameTime"].get<double>(), 2.5 + 1.0 / 60.0, 1e-3) << "paused at 2.5 s";
    EXPECT_NE(std::find(moved["visiblePanels"].begin(), moved["visiblePanels"].end(), "PausedPanel"),
              moved["visiblePanels"].end());
    EXPECT_EQ(moved["lion"]["clip"], "idle") << "let go, the lion stands";
    EXPECT_GT(std::abs(headingOf(moved) - headingOf(still)), 10.0) << "held to the right, the lion turned";
    EXPECT_NE(moved["lion"]["position"], still["lion"]["position"]);
    EXPECT_EQ(moved["alivePrey"], 6);
    EXPECT_EQ(moved["remaining"], 4);
}

TEST(CommandLine, TheAutopilotWinsTheFirstLevel) {
    const auto s = summaryOf("--scene 1 --autopilot --seconds 15");
    EXPECT_EQ(s["outcome"], "won");
    // The whole store is compared, so a win that wrote a second key would fail too.
    EXPECT_EQ(s["store"], nlohmann::json({{"PPOne", 1}}));
    EXPECT_EQ(s["timeScale"], 0.0) << "stopped on the success screen";
}

TEST(CommandLine, VersionPrintsTheVersionAndTheBuildId) {
    const ProwlRun run = runProwl("--version");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The match must cover the entire output, line end included, so an extra log line on standard
    // output fails it.
    EXPECT_TRUE(std::regex_match(run.out, std::regex("prowl [0-9]+\\.[0-9]+ \\(build [0-9a-f]{16}\\)\n")))
        << run.out;
}

}  // namespace

namespace {

// Gives the full list for comparison, so an unexpected extra panel fails as surely as a missing
// one. It throws if the entry is not an array of strings.
std::vector<std::string> visiblePanels(const nlohmann::json& s) {
    return s["visiblePanels"].get<std::vector<std::string>>();
}

}  // namespace

// A press calls one handler; a tap is a finger on the button, which calls every handler bound to
// it and reaches nothing on a hidden panel.
TEST(CommandLine, ATapOnAButtonDoesWhatAFingerDoes) {
    // With no scene given the run starts in scene 0, where the consent dialog is up.
    const auto tapped = summaryOf("--tap AcceptButton@1 --seconds 2");
    EXPECT_EQ(tapped["store"], nlohmann::json({{"GDPR", 1}}));
    EXPECT_EQ(visiblePanels(tapped), std::vector<std::string>{"MainMenuPanel"})
        << "both handlers of the button ran";

    const auto pressed = summaryOf("--press gdprdialog.IACCEPT@1 --seconds 2");
    EXPECT_EQ(pressed["store"], nlohmann::json({{"GDPR", 1}}));
    EXPECT_EQ(visiblePanels(pressed), std::vector<std::string>{"gdprscene"})
        << "one handler, the panel stays";

    // Consent is never given here. Had the taps gone through, the second would have left scene 0
    // for a level.
    const auto hidden = summaryOf("--tap PlayButton@1 --tap Level1@1.5 --seconds 2");
    EXPECT_EQ(hidden["scene"], 0)
        << "the play and level buttons wait on hidden panels under the consent dialog";
    EXPECT_EQ(visiblePanels(hidden), std::vector<std::string>{"gdprscene"});
}

TEST(CommandLine, WavWritesWhatTheMixerMadeForTheWholeRun) {
    const std::string path = ::testing::TempDir() + "prowl-run.wav";
    // A file left by an earlier run could pass the checks below. Its absence is normal, so the
    // result is ignored.
    std::remove(path.c_str());
    const auto s = summaryOf("--scene 1 --autopilot --seconds 5 --wav " + path);
    EXPECT_EQ(s["outcome"], "won") << "a catch in five seconds";
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<unsigned char> bytes;
    std::array<unsigned char, 4096> buffer{};
    // Only the n bytes just read are appended, as the last block is usually partial. A count of
    // zero ends the loop.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file))
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
    std::fclose(file);
    // The plain WAV header takes 44 bytes, so this also guards every fixed offset read below.
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    // WAV numbers are little-endian. The bytes 22 56 00 00 in hex give 34 + 86 * 256 = 22050.
    const auto word = [&](std::size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    };
    EXPECT_EQ(word(24), 22050) << "samples a second";
    // The data size is in bytes: 5 * 22050 * 2 = 220500 for a single channel, with two samples of
    // leeway.
    EXPECT_NEAR(static_cast<double>(word(40)), 5.0 * 22050 * 2, 4.0) << "five seconds of 16-bit samples";
    int peak = 0;
    // Samples begin after the header, two bytes each, low byte first. The 16-bit cast restores the
    // sign: FF FF is 65535 as a plain number but -1 as a sample, which counts as a level of 1.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak,
                        std::abs(static_cast<int>(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8))));
    EXPECT_GT(peak, 3000) << "the hunt is heard";
    // The bound is about 0.95 of the 16-bit maximum, 32767.
    EXPECT_LE(peak, 31130) << "and stays under the mixer's ceiling";
}
