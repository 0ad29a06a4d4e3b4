// Services by interface: what the host provides is what the game finds, an interface nobody
// provided is found as none, and asking for one by force names it in the fault.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace prowl;

namespace {

struct Compass {
    static constexpr std::string_view kServiceName = "Compass";
    virtual ~Compass() = default;
    virtual int now() const { return 1; }
};
struct SouthCompass : Compass {
    int now() const override { return 2; }
};
struct Weather {
    static constexpr std::string_view kServiceName = "Weather";
};

}  // namespace

TEST(Services, AreFoundByTheirInterfaceAndAMissingOneIsNamed) {
    Engine engine;
    EXPECT_EQ(engine.findService<Compass>(), nullptr);
    SouthCompass south;
    engine.provide<Compass>(south);
    EXPECT_EQ(engine.service<Compass>().now(), 2);
    EXPECT_EQ(engine.findService<Weather>(), nullptr) << "another interface's slot is its own";
    Compass plain;
    engine.provide<Compass>(plain);  // a second provide replaces the first
    EXPECT_EQ(engine.findService<Compass>(), &plain);
    try {
        engine.service<Weather>();
        ADD_FAILURE() << "no Weather was provided";
    } catch (const MissingReference& e) {
        EXPECT_STREQ(e.what(), "no service Weather is provided");
    }
    // Each engine has services of its own.
    Engine other;
    EXPECT_EQ(other.findService<Compass>(), nullptr);
}
