// Outside links: which links may leave the game, the store's web address, and the desktop opener
// started with an argument vector and reaped when it ends.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/services/LinkOpener.h"
#include "tests/support/TempFolder.h"

using namespace prowl;

namespace {

// Polls `done` for up to 20 s: the opener runs as a process of its own.
template <class F>
bool eventually(F done) {
    // The steady clock does not jump when the system time is changed. The condition is tested
    // before the deadline on each round, so it may be called many times and must not change what
    // it looks at.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Whether this process has no child left, running or a zombie, without reaping any.
bool noChildLeft() {
    siginfo_t info{};
    // WNOHANG makes the call return at once, and WNOWAIT leaves an ended child waitable, so the
    // check cannot do the reaping that the tests expect of the opener. With a child still there
    // the call returns 0; ECHILD comes back when there is none.
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

// A stand-in for xdg-open that writes its argument count and arguments to a file beside it.
class FakeOpener : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = (folder_ / "opener").string();
        // The unnamed stream is closed at the end of this statement, before the script can be
        // started; Linux refuses to run a file that is still open for writing. The script writes
        // to a .part file and then renames it, so once ran() is true the output is complete.
        std::ofstream(program_)
            << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n";
        ::chmod(program_.c_str(), 0755);
    }
    std::string output() { return test::readBytes(program_ + ".out"); }
    bool ran() { return std::filesystem::exists(program_ + ".out"); }

    test::TempFolder folder_;
    std::string program_;
    DevLog log_;
};

}  // namespace

TEST(Links, OnlyKnownSchemesWithoutSpacesOrControlsMayLeave) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The refused cases each break one rule: an unlisted scheme, a leading dash that a program
    // could read as an option, a space or line break, or a page name with a path, a capital
    // letter, no name before .html, or an ending other than .html.
    const Case cases[] = {
        {"https://prowl.example.org/privacy", true},
        {"http://prowl.example.org", true},
        {"market://details?id=com.prowl.lionhunt", true},
        {"mailto:team@prowl.example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://prowl.example.org/a b", false},
        {"https://prowl.example.org/\n--x", false},
        {"", false},
        {"page:privacy.html", true},
        {"page:privacy-ads.html", true},
        {"page:../../etc/passwd.html", false},
        {"page:/etc/passwd.html", false},
        {"page:privacy", false},
        {"page:.html", false},
        {"page:Privacy.html", false},
        {"page:privacy.html.sh", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isOpenableLink(c.url), c.openable) << c.url;
}

// Details links gain "apps/" in the web path while search links do not, and the query is carried
// over as it is. An address that is not a store link comes back unchanged.
TEST(Links, StoreLinksBecomeTheStoresWebPages) {
    EXPECT_EQ(webAddressOf("market://details?id=com.prowl.lionhunt"),
              "https://play.google.com/store/apps/details?id=com.prowl.lionhunt");
    EXPECT_EQ(webAddressOf("market://search?q=pub:Prowl+Games"),
              "https://play.google.com/store/search?q=pub:Prowl+Games");
    EXPECT_EQ(webAddressOf("https://twitter.com/prowlgame"), "https://twitter.com/prowlgame");
}

TEST(Links, TheRecordingOpenerRefusesWhatTheDesktopWould) {
    RecordingLinkOpener links;
    EXPECT_TRUE(links.open("https://prowl.example.org/privacy"));
    EXPECT_FALSE(links.open("file:///etc/passwd"));
    EXPECT_EQ(links.opened(), std::vector<std::string>{"https://prowl.example.org/privacy"});
    EXPECT_EQ(links.refusedLinks(), std::vector<std::string>{"file:///etc/passwd"});
}

TEST_F(FakeOpener, TheAddressIsOneArgumentThatNoShellReads) {
    DesktopLinkOpener links(log_, folder_ / "pages", program_);
    // The address has no spaces, so it passes the link check, yet it is full of characters that a
    // shell would act on. The expected output is a count of 1 and then the same text, neither
    // split nor expanded.
    const std::string url = "https://prowl.example.org/$(touch${IFS}pwned);rm`x`|y&z";
    ASSERT_TRUE(links.open(url));
    // open() does not wait for the program to finish, so the output may be read only after ran()
    // turns true.
    ASSERT_TRUE(eventually([&] { return ran(); }));
    EXPECT_EQ(output(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_TRUE(eventually(noChildLeft)) << "the opener is reaped when it ends";
}

TEST_F(FakeOpener, StoreLinksOpenTheStoresWebPage) {
    DesktopLinkOpener links(log_, folder_ / "pages", program_);
    ASSERT_TRUE(links.open("market://details?id=com.prowl.lionhunt"));
    ASSERT_TRUE(eventually([&] { return ran(); }));
    EXPECT_EQ(output(), "1\nhttps://play.google.com/store/apps/details?id=com.prowl.lionhunt\n");
    EXPECT_TRUE(eventually(noChildLeft));
}

TEST_F(FakeOpener, TheGamesOwnPagesOpenAsTheirFile) {
    DesktopLinkOpener links(log_, folder_ / "pages", program_);
    ASSERT_TRUE(links.open("page:privacy.html"));
    ASSERT_TRUE(eventually([&] { return ran(); }));
    // The pages folder is never created here: the test covers the path handed to the opener, not
    // whether the page exists.
    EXPECT_EQ(output(), "1\n" + (folder_ / "pages/privacy.html").string() + "\n");
    EXPECT_TRUE(eventually(noChildLeft));
}

TEST_F(FakeOpener, ARefusedLinkStartsNothingAndSaysWhy) {
    LogCapture lines(log_);
    DesktopLinkOpener links(log_, folder_ / "pages", program_);
    EXPECT_FALSE(links.open("file:///etc/passwd"));
    // This is checked at once, without polling, because a refused link must not start a process
    // even for a moment.
    EXPECT_TRUE(noChildLeft());
    EXPECT_FALSE(ran());
    EXPECT_EQ(lines.countContaining("link refused"), 1u);
}

TEST_F(FakeOpener, AMissingOpenerIsReportedNotClaimed) {
    LogCapture lines(log_);
    DesktopLinkOpener links(log_, folder_ / "pages", (folder_ / "no-such-opener").string());
    // The link itself is fine, so the false result comes from the program that cannot be started.
    // That failure has to be known before open() returns, and no child may remain from the
    // attempt.
    EXPECT_FALSE(links.open("https://prowl.example.org"));
    EXPECT_EQ(lines.countContaining("could not start"), 1u);
    EXPECT_TRUE(eventually(noChildLeft));
}
