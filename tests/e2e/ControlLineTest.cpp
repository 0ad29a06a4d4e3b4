// prowl --headless --control played through a real pipe: commands in on standard input, one JSON
// answer a line out, errors answered without ending the run, the end of input ending it cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ProwlProcess.h"

namespace {

// Runs a headless prowl process on a batch of JSON command lines and checks the JSON answers it
// prints. Each test hands its whole script to control(), which runs the process once and returns
// the exit code with the parsed output lines in order. Nothing can react to an answer midway, so
// the tests pair answers with commands by index, and a command that gets no answer shifts the ones
// after it.
struct Answers {
    int exitCode = -1;
    std::vector<nlohmann::json> lines;
};

// Pipes `commands` into prowl --headless --control (and `options`) and reads its answers.
Answers control(const std::string& commands, const std::string& options = "") {
    const prowl::test::ProwlRun run =
        prowl::test::runProwl("--headless --control " + options, {.input = commands});
    Answers answers;
    answers.exitCode = run.exitCode;
    std::istringstream in(run.out);
    // Parsing with exceptions off turns a line that is not JSON into a discarded value, which
    // still takes its place, so the count of answers stays the count of output lines.
    for (std::string line; std::getline(in, line);)
        answers.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return answers;
}

TEST(ControlLine, ABotLoadsALevelStepsWithTheStickAndPausesItThenQuits) {
    const Answers a = control(
        "{\"load\": 5, \"mode\": 2, \"seed\": 7}\n"
        "{\"step\": 60}\n"
        "{\"step\": 60, \"stick\": [0.5, 1]}\n"
        "{\"step\": 1, \"press\": [\"GamePlay.PauseButton\"]}\n"
        "{\"quit\": true}\n"
        "{\"step\": 60}\n");
    EXPECT_EQ(a.exitCode, 0);
    // Six commands give five answers, the last one for the quit. The assertion stops the test here
    // because the checks below index up to 4.
    ASSERT_EQ(a.lines.size(), 5u) << "nothing is read after quit";
    EXPECT_EQ(a.lines[0]["scene"], 5);
    EXPECT_EQ(a.lines[0]["mode"], 2);
    EXPECT_EQ(a.lines[1]["outcome"], "playing");
    // 60 frames of 1/60 s make 1 s. Taking the difference from the load's answer means the clock
    // need not start at zero.
    EXPECT_NEAR(a.lines[1]["gameTime"].get<double>() - a.lines[0]["gameTime"].get<double>(), 1.0, 1e-3);
    EXPECT_NE(a.lines[2]["lion"]["position"], a.lines[1]["lion"]["position"]) << "the stick moved the lion";
    const nlohmann::json& prey = a.lines[2]["prey"];
    // The list can also hold caught prey, so its size matches alivePrey only while none has been
    // caught, as here after 120 frames.
    ASSERT_EQ(prey.size(), a.lines[2]["alivePrey"].get<std::size_t>());
    EXPECT_EQ(prey[0]["state"], "roaming");
    EXPECT_GT(prey[0]["distance"].get<double>(), 0.0);
    EXPECT_NE(prey[0]["position"], prey[1]["position"]);
    EXPECT_EQ(a.lines[3]["timeScale"], 0.0) << "paused";
    EXPECT_EQ(a.lines[4], nlohmann::json({{"quit", true}}));
}

TEST(ControlLine, EachPreyNamesItsSpecies) {
    const Answers a = control("{\"load\": 12}\n");
    ASSERT_EQ(a.lines.size(), 1u);
    std::set<std::string> species;
    for (const nlohmann::json& prey : a.lines[0]["prey"]) {
        // The level's prey are named after their species: "Stag2" is a stag.
        std::string named = prey["name"].get<std::string>();
        // With no digit in the name, find_first_of gives npos and substr keeps the whole name.
        named = named.substr(0, named.find_first_of("0123456789"));
        std::transform(named.begin(), named.end(), named.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_EQ(prey["species"], named);
        species.insert(prey["species"].get<std::string>());
    }
    // This also fails on an empty prey list, for which the loop above would check nothing.
    EXPECT_EQ(species, (std::set<std::string>{"goat", "human", "sheep", "stag"}));
}

TEST(ControlLine, EachPreyIsRoamingThenFleeingTheLionThenCaught) {
    std::string commands = "{\"load\": 1, \"seed\": 3}\n";
    for (int i = 0; i < 60; ++i) commands += "{\"step\": 10}\n";
    const Answers a = control(commands, "--autopilot");
    ASSERT_EQ(a.exitCode, 0);
    // One answer for the load and one for each of the 60 steps.
    ASSERT_EQ(a.lines.size(), 61u);
    // Each prey's states in the order they came, a state once for each stretch of it.
    std::map<std::string, std::vector<std::string>> stretches;
    for (const nlohmann::json& line : a.lines)
        for (const nlohmann::json& prey : line["prey"]) {
            std::vector<std::string>& seen = stretches[prey["name"].get<std::string>()];
            // Roaming, roaming, fleeing, caught is stored as roaming, fleeing, caught. States are
            // sampled every 10 frames, so a shorter stretch can go unseen.
            if (seen.empty() || seen.back() != prey["state"]) seen.push_back(prey["state"]);
        }
    ASSERT_FALSE(stretches.empty());
    for (const auto& [name, states] : stretches)
        EXPECT_EQ(states.front(), "roaming") << name << " roams before the lion comes";
    // Only the last two stretches count: a prey going straight from roaming to caught does not
    // match. The size check keeps the unsigned size() - 2 from wrapping.
    const bool someFledThenWasCaught = std::any_of(stretches.begin(), stretches.end(), [](const auto& prey) {
        const std::vector<std::string>& states = prey.second;
        return states.size() >= 2 && states[states.size() - 2] == "fleeing" && states.back() == "caught";
    });
    EXPECT_TRUE(someFledThenWasCaught) << "the autopilot's first catch was a prey in flight";
}

TEST(ControlLine, ABadLineGetsAnErrorAndTheRunGoesOnToTheEndOfInput) {
    const Answers a = control(
        "this is no json\n"
        "[1, 2]\n"
        "{\"jump\": true}\n"
        "{\"step\": -1}\n"
        "{\"step\": 1, \"stick\": [3, 0]}\n"
        "{\"step\": 1, \"press\": [\"GamePlay.Fly\"]}\n"
        "{\"load\": 99}\n"
        // Once read modulo 2^32, as scene 1 and lion 0.
        "{\"load\": 4294967297}\n"
        "{\"load\": 1, \"mode\": 4294967296}\n"
        // Once ended the run with the JSON library's type error.
        "{\"quit\": \"yes\"}\n"
        "\n"
        "{\"step\": 2}\n");
    EXPECT_EQ(a.exitCode, 0);
    // Twelve lines go in: ten bad ones, a blank one that gets no answer, and the final step at
    // index 10.
    ASSERT_EQ(a.lines.size(), 11u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_TRUE(a.lines[i].contains("error")) << i << ": " << a.lines[i];
    EXPECT_NE(a.lines[5]["error"].get<std::string>().find("no handler"), std::string::npos) << a.lines[5];
    EXPECT_EQ(a.lines[10]["frames"], 2) << "the bad lines ran no frame";
    EXPECT_EQ(a.lines[10]["scene"], 0) << "no bad line loaded a scene";
}

}  // namespace
