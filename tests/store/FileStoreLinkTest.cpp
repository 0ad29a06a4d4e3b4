// A player who keeps the save elsewhere (a synced folder) through a symbolic link keeps it there:
// every write goes to the file the link leads to and the link stays. (A link that leads nowhere:
// FileStoreOwnershipTest.cpp.)

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/store/FileStore.h"
#include "platform/store/StoreFormat.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
using test::namesIn;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;
namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

}  // namespace

TEST(FileStoreLink, TheSaveIsWrittenWhereTheLinkLeads) {
    struct Case {
        const char* name;
        std::string firstBytes;  // what the file the link leads to holds at the start
        Entries firstRead;       // what the store reads from it
        Entries afterWrite;      // what that file holds after the store set PPTwo
        std::set<std::string> besideTheFile;
    };
    const std::string sound = formatStore({{"PPOne", 1}});
    const Case cases[] = {
        {"a sound save",
         sound,
         {{"PPOne", 1}},
         {{"PPOne", 1}, {"PPTwo", 2}},
         {"store.txt", "store.txt.lock"}},
        {"a damaged save, set aside beside it",
         "not a save",
         {},
         {{"PPTwo", 2}},
         {"store.txt", "store.txt.lock", "store.txt.damaged-1"}},
    };
    // How the player's path leads to the file: the link's text, relative or absolute, and a link
    // to a link.
    enum class Way { Relative, Absolute, Chain };
    for (const Case& c : cases)
        for (const Way way : {Way::Relative, Way::Absolute, Way::Chain}) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(static_cast<int>(way)));
            TempFolder folder;
            fs::create_directories(folder / "data" / "prowl");
            fs::create_directories(folder / "synced");
            const fs::path file = folder / "synced" / "store.txt";
            const fs::path path = folder / "data" / "prowl" / "store.txt";
            writeBytes(file, c.firstBytes);
            fs::path linkText = "../../synced/store.txt";
            if (way == Way::Absolute) linkText = file;
            if (way == Way::Chain) {
                fs::create_symlink("store.txt", folder / "synced" / "current.txt");
                linkText = folder / "synced" / "current.txt";
            }
            fs::create_symlink(linkText, path);

            DevLog log;
            LogCapture captured(log);
            {
                FileStore store(log, path);
                EXPECT_EQ(store.entries(), c.firstRead);
                store.set("PPTwo", 2);
                store.endOfFrame();
            }
            EXPECT_EQ(captured.countContaining("cannot write"), 0u);
            ASSERT_TRUE(fs::is_symlink(fs::symlink_status(path))) << "the link stays";
            EXPECT_EQ(fs::read_symlink(path), linkText);
            EXPECT_EQ(parseStore(readBytes(file)).entries, c.afterWrite) << "written where the link leads";
            DevLog again;
            EXPECT_EQ(FileStore(again, path).entries(), c.afterWrite) << "and read back through it";

            std::set<std::string> expectedBeside = c.besideTheFile;
            if (way == Way::Chain) expectedBeside.insert("current.txt");
            EXPECT_EQ(namesIn(folder / "synced"), expectedBeside);
            EXPECT_EQ(namesIn(folder / "data" / "prowl"), std::set<std::string>{"store.txt"})
                << "nothing beside the link";
        }
}
