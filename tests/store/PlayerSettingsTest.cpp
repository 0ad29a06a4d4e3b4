// The player's settings in the store: keys of their own, defaults for absent and damaged values,
// writes kept within range.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerSettings.h"

using namespace prowl;

namespace {

// Each test drives a PlayerSettings over an in-memory store and compares what the settings return
// with what the store holds under the same key. Members are built in declaration order, so the log
// exists before the capture, the store and the settings that are handed it. Tests write through
// either side: settings.set and settings.step keep values in range, while store.set puts any int
// under a key.
struct PlayerSettingsTest : ::testing::Test {
    DevLog log;
    LogCapture captured{log};
    MemoryStore store{log};
    PlayerSettings settings{store, log};
};

}  // namespace

TEST_F(PlayerSettingsTest, EveryKeyIsItsOwnAndEveryDefaultIsInRange) {
    std::set<std::string_view> keys;
    for (const SettingInfo& info : allSettings()) {
        EXPECT_TRUE(info.key.starts_with("Opt")) << info.key;
        EXPECT_TRUE(IntStore::validKey(info.key)) << info.key;
        // insert reports false in second when the key is already there, so two settings sharing a
        // key fail here.
        EXPECT_TRUE(keys.insert(info.key).second) << info.key << " twice";
        EXPECT_GE(info.defaultValue, info.min) << info.key;
        EXPECT_LE(info.defaultValue, info.max) << info.key;
        // Compares addresses, not contents: infoOf must hand back the very entry that allSettings
        // walks, not a copy.
        EXPECT_EQ(&infoOf(info.setting), &info);
    }
}

TEST_F(PlayerSettingsTest, StoredValuesOutsideTheRangeReadAsTheDefaultWithOneLogLine) {
    struct Case {
        Setting setting;
        // nullopt leaves the key unset, which must stay distinct from a stored 0: for the volume
        // the first reads 100, the second 0.
        std::optional<int> stored;
        int reads;
        bool logged;
    };
    const Case cases[] = {
        {Setting::MasterVolume, std::nullopt, 100, false},  // a fresh installation
        {Setting::MasterVolume, 0, 0, false},               // silence is a choice, not an absent key
        {Setting::MasterVolume, 101, 100, true},
        {Setting::StickDeadZone, -5, 20, true},
        {Setting::TextSize, 125, 125, false},
        {Setting::TextSize, 99, 100, true},
        {Setting::LeftHanded, 2, 0, true},
        {Setting::Sound, 0, 0, false},
        {Setting::CameraDistance, 2, 2, false},
    };
    for (const Case& c : cases) {
        const SettingInfo& info = infoOf(c.setting);
        SCOPED_TRACE(std::string(info.key) + (c.stored ? " = " + std::to_string(*c.stored) : " absent"));
        // A new store and new settings for each row, so neither a value nor an already logged key
        // carries over from the row before.
        MemoryStore fresh(log);
        PlayerSettings read(fresh, log);
        if (c.stored) fresh.set(info.key, *c.stored);
        // The capture is shared by all rows, so only lines added after this count belong to the
        // two reads below.
        const std::size_t before = captured.lines().size();
        EXPECT_EQ(read.get(c.setting), c.reads);
        EXPECT_EQ(read.get(c.setting), c.reads);
        EXPECT_EQ(captured.lines().size() - before, c.logged ? 1u : 0u)
            << "one line, however often it is read";
        if (c.logged) {
            EXPECT_NE(captured.lines().back().find(info.key), std::string::npos);
        }
    }
}

TEST_F(PlayerSettingsTest, WritesStayInRangeAndTouchOnlyTheirKey) {
    store.set("PPOne", 1);
    store.set("GDPR", 1);
    settings.set(Setting::MasterVolume, 140);
    EXPECT_EQ(store.get("OptMasterVolume"), 100);
    // The write above was cut from 140 to 100, so three steps down reaching 70 means a step of 10.
    settings.step(Setting::MasterVolume, -3);
    EXPECT_EQ(settings.get(Setting::MasterVolume), 70);
    settings.step(Setting::TextSize, 5);
    EXPECT_EQ(settings.get(Setting::TextSize), 150);
    settings.step(Setting::LeftHanded, 1);
    EXPECT_TRUE(settings.on(Setting::LeftHanded)) << "an on/off setting flips";
    settings.step(Setting::LeftHanded, -1);
    EXPECT_FALSE(settings.on(Setting::LeftHanded));
    // Turning the setting off again leaves a stored 0 rather than removing the key, and the two
    // keys that are not settings keep their values.
    EXPECT_EQ(
        store.entries(),
        (std::vector<std::pair<std::string, int>>{
            {"GDPR", 1}, {"OptLeftHanded", 0}, {"OptMasterVolume", 70}, {"OptTextSize", 150}, {"PPOne", 1}}));
}

// The settings keep what they read until the store changes: a value written to the store behind
// their back, as a reset or another game sharing the save file does, must show in the next read.
TEST_F(PlayerSettingsTest, AValueWrittenStraightToTheStoreShowsInTheNextRead) {
    // This first read gives the settings a value to keep; without it the next read could not show
    // a stale one.
    EXPECT_EQ(settings.get(Setting::MasterVolume), infoOf(Setting::MasterVolume).defaultValue);
    store.set("OptMasterVolume", 40);
    EXPECT_EQ(settings.get(Setting::MasterVolume), 40);
    settings.set(Setting::CameraDistance, 2);
    EXPECT_EQ(settings.get(Setting::MasterVolume), 40) << "another setting's write changes nothing here";
    // Writing to the store directly skips the range limit that settings.set applies, so the range
    // has to be checked again on reading.
    store.set("OptMasterVolume", 500);
    EXPECT_EQ(settings.get(Setting::MasterVolume), infoOf(Setting::MasterVolume).defaultValue)
        << "out of range again: the default";
    EXPECT_EQ(settings.get(Setting::CameraDistance), 2);
}

// A store that cannot say when it changed is asked on every read.
TEST_F(PlayerSettingsTest, AStoreWithoutARevisionIsAskedEveryTime) {
    struct Plain : IntStore {
        std::map<std::string, int, std::less<>> values;
        int get(std::string_view key) const override { return find(key).value_or(0); }
        // Keeps an absent key apart from a stored 0, which get folds together. The map's
        // std::less<> lets it look up a string_view without building a string.
        std::optional<int> find(std::string_view key) const override {
            const auto it = values.find(key);
            return it == values.end() ? std::nullopt : std::optional<int>(it->second);
        }
        void set(std::string_view key, int value) override {
            values.insert_or_assign(std::string(key), value);
        }
        void flush() override {}
        void endOfFrame() override {}
        std::vector<std::pair<std::string, int>> entries() const override { return {}; }
    } plain;
    const PlayerSettings over{plain, log};
    EXPECT_EQ(over.get(Setting::StickSize), infoOf(Setting::StickSize).defaultValue);
    // Changes the map without going through set, so nothing signals the change and only asking the
    // store again can find 120.
    plain.values["OptStickSize"] = 120;
    EXPECT_EQ(over.get(Setting::StickSize), 120);
}
