// scripts/fuzz leaves no fuzzer's scratch folder behind and no fuzzer running, however a run ends:
// a fuzzer that aborts on a finding (and so skips the exit step that empties its folder), or the
// script itself stopped by Ctrl-C or a kill while its fuzzers run. The script runs as it is, copied
// beside a stand-in build whose fuzzers are small shell scripts, with stand-ins for cmake and
// dpkg-query so that nothing is built or installed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using prowl::test::readBytes;
using prowl::test::TempFolder;
using prowl::test::writeBytes;

namespace {

// How a stand-in fuzzer ends, once it has made its scratch folder as a real one does.
enum class Ending {
    Aborts,    // as on a finding: at once, the folder left as it is
    Finishes,  // as at the end of its time: it empties the folder itself
    Runs,      // on until it is stopped
};

void writeScript(const fs::path& path, const std::string& text) {
    writeBytes(path, "#!/bin/sh\n" + text);
    fs::permissions(path, fs::perms::owner_all);
}

// A copy of the script and its library in a folder laid out as the source tree is, a build
// folder that needs no configuring, and the fuzzers of `targets`.
struct StandInTree {
    StandInTree(const std::vector<std::pair<std::string, Ending>>& targets) {
        fs::create_directories(root / "scripts");
        for (const char* script : {"fuzz", "lib.sh"})
            fs::copy_file(fs::path(PROWL_SOURCE_DIR) / "scripts" / script, root / "scripts" / script);
        fs::create_directories(root / "build" / "fuzz" / "fuzz");
        writeBytes(root / "build" / "fuzz" / "build.ninja", "");
        fs::create_directories(root / "fuzz");
        writeBytes(root / "fuzz" / "replay.dict", "");
        fs::create_directories(root / "bin");
        writeScript(root / "bin" / "cmake", "exit 0\n");
        writeScript(root / "bin" / "dpkg-query", "printf 'install ok installed'\n");
        fs::create_directories(root / "ready");
        fs::create_directories(root / "tmp");
        for (const auto& [target, ending] : targets) {
            std::string body = "mkdir -p \"$TMPDIR/prowl-fuzz-$$/content\"\necho $$ >'" +
                               (root / "ready" / target).string() + "'\n";
            if (ending == Ending::Aborts) body += "ulimit -c 0\nkill -ABRT $$\n";
            if (ending == Ending::Finishes) body += "rm -rf \"$TMPDIR/prowl-fuzz-$$\"\n";
            if (ending == Ending::Runs) body += "exec sleep 30\n";
            writeScript(root / "build" / "fuzz" / "fuzz" / (target + "_fuzzer"), body);
            names.push_back(target);
        }
    }
    ~StandInTree() {
        for (const pid_t pid : fuzzers())
            if (pid > 0) ::kill(pid, SIGKILL);  // a fuzzer the script left running
    }
    StandInTree(const StandInTree&) = delete;
    StandInTree& operator=(const StandInTree&) = delete;

    // Starts `bash scripts/fuzz TARGETS` in the tree, its output to a file.
    pid_t start() const {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        const std::string path =
            (root / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
        ::setenv("PATH", path.c_str(), 1);
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
        const std::string output = (root / "output").string();
        if (!std::freopen(output.c_str(), "w", stdout) || ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0)
            ::_exit(126);
        const std::string script = (root / "scripts" / "fuzz").string();
        std::vector<char*> argv{const_cast<char*>("bash"), const_cast<char*>(script.c_str())};
        for (const std::string& name : names) argv.push_back(const_cast<char*>(name.c_str()));
        argv.push_back(nullptr);
        ::execv("/bin/bash", argv.data());
        ::_exit(127);
    }

    // The process of each fuzzer that has started (0 for one that has not).
    std::vector<pid_t> fuzzers() const {
        std::vector<pid_t> pids;
        for (const std::string& name : names) {
            const std::string text = readBytes(root / "ready" / name);
            pids.push_back(text.empty() ? 0 : static_cast<pid_t>(std::stol(text)));
        }
        return pids;
    }
    // The scratch folders left in the temporary folder.
    std::vector<std::string> scratchLeft() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(root / "tmp"))
            if (entry.path().filename().string().starts_with("prowl-fuzz-"))
                left.push_back(entry.path().filename().string());
        return left;
    }

    TempFolder folder;
    fs::path root = folder.path();
    std::vector<std::string> names;
};

}  // namespace

TEST(FuzzScript, NoScratchFolderOrFuzzerOutlivesTheRun) {
    struct Case {
        const char* what;
        Ending store, replay;
        int stopWith;  // the signal sent to the script once both fuzzers run; 0: none
    };
    const Case cases[] = {
        {"a fuzzer that aborts", Ending::Aborts, Ending::Finishes, 0},
        {"the script stopped by Ctrl-C", Ending::Runs, Ending::Runs, SIGINT},
        {"the script killed", Ending::Runs, Ending::Runs, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StandInTree tree({{"store", c.store}, {"replay", c.replay}});
        const pid_t script = tree.start();
        ASSERT_GT(script, 0);
        if (c.stopWith != 0) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < giveUp) {
                const std::vector<pid_t> pids = tree.fuzzers();
                if (std::find(pids.begin(), pids.end(), 0) == pids.end()) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::kill(script, c.stopWith);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(script, &status, 0), script);
        const std::string output = readBytes(tree.root / "output");
        EXPECT_TRUE(WIFEXITED(status)) << output;

        EXPECT_EQ(tree.scratchLeft(), std::vector<std::string>{}) << output;
        for (const pid_t pid : tree.fuzzers()) {
            ASSERT_GT(pid, 0) << "every fuzzer started\n" << output;
            EXPECT_TRUE(::kill(pid, 0) != 0 && errno == ESRCH) << "fuzzer " << pid << " still runs";
        }
    }
}
