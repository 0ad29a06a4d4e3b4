// The AI's working memory: set by name, read as a typed value, never-set items read as nothing.

#include <gtest/gtest.h>

#include "platform/ai/WorkingMemory.h"
#include "platform/engine/Engine.h"

using namespace prowl;

namespace {

// Checks the memory through its public calls alone: what a missing item reads as, how a write
// replaces value and kind, and what is left when a stored object is destroyed.
TEST(WorkingMemory, ItemsNeverSetReadAsNothing) {
    const WorkingMemory memory;
    EXPECT_FALSE(memory.getBool("run"));
    EXPECT_FALSE(memory.getObject("TargetRun"));
    EXPECT_EQ(memory.getFloat("fear"), 0.0f);
    EXPECT_FALSE(memory.has("run"));
}

TEST(WorkingMemory, SettingCreatesOrOverwritesAndReadsAreTyped) {
    Engine engine;
    Scene& scene = engine.resetScene(1);
    SceneObject& a = scene.createObject({.name = "A"});
    SceneObject& b = scene.createObject({.name = "B"});
    WorkingMemory memory;

    memory.setObject("TargetRun", a);
    memory.setObject("TargetRun", b);
    EXPECT_EQ(memory.getObject("TargetRun").get(), &b) << "a new value replaces the old";
    memory.setBool("run", true);
    EXPECT_TRUE(memory.getBool("run"));
    memory.setFloat("fear", 0.75f);
    EXPECT_EQ(memory.getFloat("fear"), 0.75f);

    // The write turns the existing item into a float, so the name is still there while the bool
    // read falls back to false.
    memory.setFloat("run", 1.0f);
    EXPECT_FALSE(memory.getBool("run")) << "an item read as another kind reads as nothing";
    EXPECT_TRUE(memory.has("run"));
    // A refused value must leave the item as it was, hence the second read of 0.75.
    EXPECT_THROW(memory.setFloat("fear", std::nanf("")), std::invalid_argument);
    EXPECT_EQ(memory.getFloat("fear"), 0.75f);

    // b is the object the memory has held since the overwrite above.
    scene.destroy(b);
    scene.removeDestroyed();
    EXPECT_FALSE(memory.getObject("TargetRun")) << "an object that is gone reads as empty";
}

// The AI keeps where its items are and reads and writes them there: that place must still be its
// item's after other items come, after another memory is assigned over it, and in a copy.
TEST(WorkingMemory, AKeptPlaceFindsItsItemAsItemsComeAndMemoriesChange) {
    Engine engine;
    SceneObject& a = engine.resetScene(1).createObject({.name = "A"});
    WorkingMemory memory;
    WorkingMemory::Place run, target;
    EXPECT_FALSE(memory.getBool("run", run)) << "not set yet";
    memory.setBool("run", true, run);
    EXPECT_TRUE(memory.getBool("run", run));
    memory.setObject("TargetRun", a);
    EXPECT_TRUE(memory.getBool("run", run)) << "after another item came";
    EXPECT_EQ(memory.getObject("TargetRun", target).get(), &a);

    WorkingMemory other;  // "run" second, after another item
    other.setFloat("fear", 0.5f);
    other.setBool("run", true);
    memory = other;
    EXPECT_TRUE(memory.getBool("run", run)) << "the assigned memory's own item";
    EXPECT_FALSE(memory.getObject("TargetRun", target)) << "gone with the assignment";
    memory.setBool("run", false, run);
    EXPECT_EQ(memory.getFloat("fear"), 0.5f) << "the write went to its own item";
    EXPECT_FALSE(memory.getBool("run"));
    memory.setBool("run", true, run);

    const WorkingMemory copy = memory;
    EXPECT_TRUE(copy.getBool("run", run)) << "a copy holds the same items in the same places";
    memory.setBool("run", false, run);
    EXPECT_TRUE(copy.getBool("run", run)) << "and keeps its own values";
    EXPECT_FALSE(memory.getBool("run", run));
}

}  // namespace
