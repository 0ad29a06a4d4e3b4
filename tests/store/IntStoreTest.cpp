// What every store backend promises the game: absent keys read 0, a set is seen by every later get,
// entries come sorted, and keys that would break the file are refused with one log line each.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "platform/store/FileStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/WebStore.h"
#include "tests/store/BrowserItems.h"
#include "tests/support/TempFolder.h"

using namespace prowl;

namespace {

struct Backend {
    const char* name;
    std::function<std::unique_ptr<IntStore>(DevLog& log, const std::filesystem::path& folder)> make;
};

// Names the backend in test output instead of dumping its bytes.
void PrintTo(const Backend& backend, std::ostream* out) {
    *out << backend.name;
}

const Backend kBackends[] = {
    {"Memory", [](DevLog& log, const std::filesystem::path&) { return std::make_unique<MemoryStore>(log); }},
    {"File",
     [](DevLog& log, const std::filesystem::path& folder) {
         return std::make_unique<FileStore>(log, folder / "store.txt");
     }},
    {"Web",
     [](DevLog& log, const std::filesystem::path&) {
         auto browser = std::make_shared<test::BrowserItems>();
         return std::make_unique<WebStore>(log, std::make_unique<test::BrowserItemStorage>(browser));
     }},
};

class IntStoreContract : public ::testing::TestWithParam<Backend> {
  protected:
    test::TempFolder folder;
    DevLog log;
    LogCapture captured{log};
    std::unique_ptr<IntStore> store = GetParam().make(log, folder.path());
};

}  // namespace

TEST_P(IntStoreContract, AbsentKeysReadZeroAndSetsAreSeenByLaterGets) {
    EXPECT_EQ(store->get("PPOne"), 0);
    EXPECT_TRUE(store->entries().empty());

    store->set("PPOne", 3);
    EXPECT_EQ(store->get("PPOne"), 3);
    store->set("PPOne", -7);
    store->set("PPNinteen", INT_MAX);
    store->set("GDPR", INT_MIN);
    store->set("PPZero", 0);  // a stored 0 is still an entry of its own
    store->endOfFrame();

    EXPECT_EQ(store->get("PPOne"), -7);
    EXPECT_EQ(store->get("PPTwo"), 0);
    EXPECT_EQ(store->get("ppone"), 0) << "keys are case-sensitive";
    const std::vector<std::pair<std::string, int>> expected = {
        {"GDPR", INT_MIN}, {"PPNinteen", INT_MAX}, {"PPOne", -7}, {"PPZero", 0}};
    EXPECT_EQ(store->entries(), expected);
    EXPECT_TRUE(captured.lines().empty());
}

TEST_P(IntStoreContract, InvalidKeysAreIgnoredAndLoggedOncePerKey) {
    const std::string badKeys[] = {
        "", "PP One", "PP\tOne", "PPOne\n", "PP=One", std::string("PP\0One", 6), "PP\x7f", "PP\xc3\xa9"};
    for (const std::string& key : badKeys) {
        SCOPED_TRACE(testing::PrintToString(key));
        captured.clear();
        store->set(key, 5);
        store->set(key, 6);
        EXPECT_EQ(store->get(key), 0);
        store->endOfFrame();
        EXPECT_EQ(captured.lines().size(), 1u);
        EXPECT_EQ(captured.countContaining("ignored the key"), 1u);
    }
    EXPECT_TRUE(store->entries().empty());

    // Odd but sound names pass.
    store->set("Level_2.best-time", 1);
    EXPECT_EQ(store->get("Level_2.best-time"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, IntStoreContract, ::testing::ValuesIn(kBackends),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
