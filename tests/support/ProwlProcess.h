#pragma once
// The prowl executable run as a player's shell runs it, for the tests of the command line: its
// exit code and what it printed, standard output and standard error apart. The test target
// defines PROWL_EXE, the executable's path.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

#ifndef PROWL_EXE
#error "PROWL_EXE names the prowl executable; the test target defines it"
#endif

namespace prowl::test {

struct ProwlRun {
    int exitCode = -1;  // -1: it could not start, or a signal ended it
    std::string out;    // standard output
    std::string err;    // standard error
};

// Where prowl runs and what it reads.
struct ProwlCall {
    std::filesystem::path folder{};  // its current folder; empty: the test's
    std::string input{};             // its standard input, to the end
};

// Runs `prowl ARGS` (ARGS in the shell's words, quoted as a shell wants) and waits for it to end.
inline ProwlRun runProwl(const std::string& args, const ProwlCall& call = {}) {
    const TempFolder io;
    writeBytes(io / "in", call.input);
    const std::string cd = call.folder.empty() ? "" : "cd '" + call.folder.string() + "' && ";
    const std::string command =
        cd + PROWL_EXE + " " + args + " <'" + (io / "in").string() + "' 2>'" + (io / "err").string() + "'";
    ProwlRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readBytes(io / "err");
    return run;
}

// The summary that --summary prints last: the output's last line that opens a JSON object
// (discarded, when it does not parse).
inline nlohmann::json summaryIn(const std::string& out) {
    const auto brace = out.rfind("\n{");
    return nlohmann::json::parse(out.substr(brace == std::string::npos ? 0 : brace + 1), nullptr, false);
}

}  // namespace prowl::test
