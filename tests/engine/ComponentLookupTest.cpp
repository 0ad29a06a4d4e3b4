// SceneObject::get<T> remembers, per component class, whether that class is a T (it runs many
// times a frame, and the benchmarks showed the failed casts). The answers must be those of a cast:
// a derived class counts as its base, the first match in the object's order wins, and a class met
// first on one object is answered the same on every other.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace prowl;

namespace {

struct Shape : Component {
    static constexpr std::string_view kClassName = "Shape";
};
struct Ball : Shape {
    static constexpr std::string_view kClassName = "Ball";
};
struct Tag : Component {
    static constexpr std::string_view kClassName = "Tag";
};
struct Mover : Behaviour {
    static constexpr std::string_view kClassName = "Mover";
};

}  // namespace

TEST(ComponentLookup, GetFindsTheFirstComponentOfTheClassOrDerivedFromIt) {
    Engine engine;
    Scene& scene = engine.resetScene(1);
    SceneObject& first = scene.createObject({.name = "First"});
    Tag& tag = first.add<Tag>();
    Ball& ball = first.add<Ball>();
    Shape& shape = first.add<Shape>();
    SceneObject& second = scene.createObject({.name = "Second"});
    Shape& plain = second.add<Shape>();
    Ball& later = second.add<Ball>();
    Mover& mover = second.add<Mover>();

    EXPECT_EQ(first.get<Tag>(), &tag);
    EXPECT_EQ(first.get<Shape>(), &ball) << "a Ball is a Shape, and it comes first";
    EXPECT_EQ(first.get<Ball>(), &ball);
    EXPECT_EQ(first.get<Behaviour>(), nullptr);
    EXPECT_EQ(first.get<Component>(), &tag);
    EXPECT_EQ(second.get<Shape>(), &plain);
    EXPECT_EQ(second.get<Ball>(), &later);
    EXPECT_EQ(second.get<Behaviour>(), &mover);
    EXPECT_EQ(second.get<Tag>(), nullptr);
    EXPECT_EQ(&first.require<Shape>(), &ball);
    (void)shape;
}
