// What the window host has to tell reaches the terminal it was started from, with no --log as with
// one: here, that the folder of the linked GL programs cannot be written, so every start compiles
// them again. With --log - the log itself carries the line, once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/ProwlProcess.h"
#include "tests/support/TempFolder.h"

namespace prowl {
namespace {

using test::ProwlRun;
using test::runProwl;
using test::TempFolder;

// XDG_CACHE_HOME set for the processes the test starts, and as it was again after the test.
class CacheHome {
  public:
    explicit CacheHome(const std::string& path) {
        if (const char* before = std::getenv("XDG_CACHE_HOME")) before_ = before;
        setenv("XDG_CACHE_HOME", path.c_str(), 1);
    }
    ~CacheHome() {
        if (before_)
            setenv("XDG_CACHE_HOME", before_->c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

  private:
    std::optional<std::string> before_;
};

TEST(WindowReports, AProgramCacheThatCannotBeWrittenIsToldWithOrWithoutALog) {
    const test::VirtualDisplay display;
    ASSERT_EQ(display.error(), "");
    const TempFolder folder;
    // The cache's folder would be under a file: it cannot be made, as in a read-only home folder.
    std::ofstream(folder / "file") << "not a folder";
    const std::string cache = (folder / "file" / "cache").string();
    const CacheHome home(cache);
    const std::string logs[] = {"", "--log -", "--log " + (folder / "dev.log").string()};
    for (const std::string& log : logs) {
        const std::string args = "--size 320x180 --memory-store --frames 3 " + log;
        SCOPED_TRACE(args);
        const ProwlRun run = runProwl(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string line = "the program cache " + cache + "/prowl/programs cannot be written";
        const auto at = run.err.find(line);
        EXPECT_NE(at, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << "told once\n" << run.err;
    }
}

}  // namespace
}  // namespace prowl
