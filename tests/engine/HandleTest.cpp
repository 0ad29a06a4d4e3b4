// Handles: 8 bytes that find their entity through the registry that handed them out.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"

using namespace prowl;

TEST(Handles, AreAnIndexAndAGenerationAndFindTheirOwnEnginesObjects) {
    static_assert(sizeof(Ref<SceneObject>) == 8);
    static_assert(sizeof(Ref<Behaviour>) == sizeof(Handle));
    Engine engine;
    Scene& scene = engine.resetScene(1, "fixture");
    SceneObject& first = scene.createObject({.name = "A"});
    const Ref<SceneObject> ref = first;
    EXPECT_EQ(ref.get(), &first);
    // A second engine hands out the same slots: each handle still finds its own engine's object.
    Engine other;
    SceneObject& second = other.resetScene(1, "other").createObject({.name = "B"});
    const Ref<SceneObject> otherRef = second;
    EXPECT_EQ(otherRef.handle().index, ref.handle().index);
    EXPECT_EQ(ref.get(), &first);
    EXPECT_EQ(otherRef.get(), &second);

    // A handle of an engine that has gone names nothing, even once a new engine has the same slot.
    auto dropped = std::make_unique<Engine>();
    const Ref<SceneObject> stale = dropped->resetScene(1, "dropped").createObject({.name = "C"});
    dropped.reset();
    Engine next;
    SceneObject& third = next.resetScene(1, "next").createObject({.name = "D"});
    EXPECT_EQ(Ref<SceneObject>(third).handle().index, stale.handle().index);
    EXPECT_EQ(stale.get(), nullptr);
}
