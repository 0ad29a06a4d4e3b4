// The shipped level kit with one reference left out: the level still plays, and the fault line
// names the component and the field content left out, though the file never mentions it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/World.h"
#include "game/GameClasses.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/TempFolder.h"

using namespace prowl;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Takes `field` out of every component of class `className` below `v`; returns how many it took.
int eraseField(json& v, const std::string& className, const std::string& field) {
    int erased = 0;
    if (v.is_object()) {
        if (v.value("class", "") == className) erased += static_cast<int>(v.erase(field));
        for (auto& [key, child] : v.items()) erased += eraseField(child, className, field);
    } else if (v.is_array()) {
        for (json& child : v) erased += eraseField(child, className, field);
    }
    return erased;
}

}  // namespace

TEST(ShippedKit, AReferenceLeftOutOfTheKitIsNamedInTheFaultLine) {
    const test::TempFolder content;
    fs::copy(WorldOptions::defaultContentRoot(), content.path(), fs::copy_options::recursive);
    const fs::path kitFile = content / "prefabs/level/kit.json";
    json kit = json::parse(std::ifstream(kitFile));
    ASSERT_EQ(eraseField(kit, "GamePlay", "HintLabel"), 1);
    test::writeBytes(kitFile, kit.dump());

    game::resetGameStatics();
    MemoryStore store;
    World world(store, {.contentRoot = content.path()});
    LogCapture log(world.engine().log());
    ASSERT_TRUE(world.engine().loadSceneNow(1)) << world.engine().loadError();
    world.engine().runFrames(2);
    EXPECT_EQ(log.countContaining("MissingReference in GamePlay on 'UICamera' (start step): "
                                  "GamePlay.HintLabel is not set"),
              1u)
        << "the log has " << log.lines().size() << " lines";
}
