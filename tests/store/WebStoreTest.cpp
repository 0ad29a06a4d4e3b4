// The browser store: progress kept as one localStorage item per key across reloads, odd items
// read as absent without being lost, and a browser that refuses to save costs nothing but a line.

#include <gtest/gtest.h>

#include <climits>

#include "platform/store/WebStore.h"
#include "tests/store/BrowserItems.h"

using namespace prowl;
using test::BrowserItems;
using test::BrowserItemStorage;

namespace {

// Stands in for one browser across several page loads. The items live in browser, which the
// fixture holds, so they outlast every store a test makes; each load() gives a new store its own
// BrowserItemStorage over those same items.
class WebStoreTest : public ::testing::Test {
  protected:
    // A page load: a new store reading what the browser holds now.
    std::unique_ptr<WebStore> load() {
        return std::make_unique<WebStore>(log, std::make_unique<BrowserItemStorage>(browser));
    }

    std::shared_ptr<BrowserItems> browser = std::make_shared<BrowserItems>();
    DevLog log;
    LogCapture captured{log};
};

}  // namespace

TEST_F(WebStoreTest, ValuesSurviveAReloadAsOneItemPerKey) {
    {
        auto store = load();
        store->set("GDPR", 1);
        store->set("PPOne", 1);
        store->set("PPTwo", INT_MIN);
        store->endOfFrame();
        // The store is destroyed at the end of this block, with no endOfFrame or flush after this
        // change.
        store->set("PPThree", 3);  // set after the last frame: the closing page still writes it
    }
    const std::map<std::string, std::string> expected = {
        {"prowl:GDPR", "1"}, {"prowl:PPOne", "1"}, {"prowl:PPThree", "3"}, {"prowl:PPTwo", "-2147483648"}};
    // The whole map is compared, so this also fixes the format: the prefix "prowl:" before the
    // key, the value as plain decimal text, and no further items.
    EXPECT_EQ(browser->items, expected);

    // The first store is gone by now, so these values can only come from the browser's items.
    auto reloaded = load();
    EXPECT_EQ(reloaded->get("GDPR"), 1);
    EXPECT_EQ(reloaded->get("PPTwo"), INT_MIN);
    EXPECT_EQ(reloaded->get("PPThree"), 3);
    EXPECT_TRUE(captured.lines().empty());
}

TEST_F(WebStoreTest, WritesOnlyTheItemsThatChanged) {
    // Filled in directly, not through a store, so the writes counter is still 0 when the page
    // loads.
    browser->items = {{"prowl:GDPR", "1"}, {"prowl:PPOne", "1"}};
    auto store = load();
    store->endOfFrame();
    store->set("GDPR", 1);  // the value it already has
    store->endOfFrame();
    EXPECT_EQ(browser->writes, 0) << "a reload or an unchanged value writes nothing";

    store->set("PPTwo", 2);
    store->endOfFrame();
    store->endOfFrame();
    // One write for three keys and two frames: the two loaded items are not written again, and the
    // second frame finds nothing new.
    EXPECT_EQ(browser->writes, 1);
    EXPECT_EQ(browser->items["prowl:PPTwo"], "2");
}

TEST_F(WebStoreTest, OddItemsReadAsAbsentAreLoggedAndKeptUntilTheKeyIsSet) {
    struct Case {
        const char* name;
        const char* text;
        const char* logged;  // nullptr: not the game's item, nothing to say
    };
    // The number must fill the whole text: a leading space, a plus sign or a fraction is enough to
    // reject it, and 2147483648 is one above INT_MAX. "prowl:" alone leaves an empty key, which is
    // as invalid as one with a space. Names without the exact prefix belong to someone else and
    // are passed over silently.
    const Case cases[] = {
        {"prowl:GDPR", "yes", "is not a whole number"},
        {"prowl:GDPR", " 1", "is not a whole number"},
        {"prowl:GDPR", "1.5", "is not a whole number"},
        {"prowl:GDPR", "+1", "is not a whole number"},
        {"prowl:GDPR", "", "is not a whole number"},
        {"prowl:GDPR", "2147483648", "is not a whole number"},
        {"prowl:PP One", "1", "ignored the key"},
        {"prowl:", "1", "ignored the key"},
        {"prowl-GDPR", "1", nullptr},
        {"GDPR", "1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = \"" + c.text + "\"");
        // PPOne is a sound neighbour: one odd item must not cost the others.
        browser->items = {{c.name, c.text}, {"prowl:PPOne", "1"}};
        captured.clear();
        auto store = load();
        EXPECT_EQ(store->get("GDPR"), 0);
        EXPECT_EQ(store->entries(), (std::vector<std::pair<std::string, int>>{{"PPOne", 1}}));
        EXPECT_EQ(captured.lines().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(captured.countContaining(c.logged), 1u);
        }
        store->endOfFrame();
        EXPECT_EQ(browser->items[c.name], c.text) << "reading never rewrites what it cannot use";
    }

    browser->items = {{"prowl:GDPR", "yes"}};
    auto store = load();
    // Setting the key is what replaces the odd text; until then the item stays as it was found.
    store->set("GDPR", 1);
    store->endOfFrame();
    EXPECT_EQ(browser->items["prowl:GDPR"], "1");
}

TEST_F(WebStoreTest, ARefusingBrowserKeepsValuesForTheVisitAndSavesThemOnceItAccepts) {
    auto store = load();
    browser->writable = false;
    store->set("PPOne", 1);
    store->endOfFrame();
    store->endOfFrame();
    // A new change while the browser still refuses: both values must stay readable and wait to be
    // saved, without a second line in the log.
    store->set("PPTwo", 2);
    store->endOfFrame();
    EXPECT_EQ(store->get("PPOne"), 1);
    EXPECT_EQ(store->get("PPTwo"), 2);
    EXPECT_EQ(captured.countContaining("the browser refused to save"), 1u) << "one line, not one per frame";

    browser->writable = true;
    store->endOfFrame();
    EXPECT_TRUE(browser->items.empty()) << "no change since the refusal: not asked again every frame";
    // flush tries again even without a new change, and it saves PPOne and PPTwo together, so the
    // values refused earlier were still marked as unsaved.
    store->flush();
    const std::map<std::string, std::string> saved = {{"prowl:PPOne", "1"}, {"prowl:PPTwo", "2"}};
    EXPECT_EQ(browser->items, saved);

    browser->writable = false;
    store->set("PPThree", 3);
    store->endOfFrame();
    // captured is not cleared in this test, so 2 is the first refusal plus this one. The
    // successful flush in between is what lets the message appear again.
    EXPECT_EQ(captured.countContaining("the browser refused to save"), 2u)
        << "a new failure after a success is told";
}

TEST_F(WebStoreTest, UnreadableStorageStartsEmptyWithOneLine) {
    browser->items = {{"prowl:GDPR", "1"}};
    // Must come before load(), since a store reads the items when the page opens. The stored 1
    // then reads as 0, like an absent key.
    browser->readable = false;
    auto store = load();
    EXPECT_EQ(store->get("GDPR"), 0);
    EXPECT_EQ(captured.countContaining("cannot be read"), 1u);

    // The store still takes new values after the failed read, and they can be read back during the
    // visit.
    store->set("GDPR", 1);
    store->endOfFrame();
    EXPECT_EQ(store->get("GDPR"), 1);
}
