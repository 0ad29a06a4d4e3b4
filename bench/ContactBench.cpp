// Trigger contacts of many moving bodies: one contact-system step per iteration, after every body
// has moved. The bodies keep the same density at every count (the square they roam grows with
// them), so a broad phase that grows linearly shows a flat cost per body.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactSystem.h"

using namespace prowl;

namespace {

constexpr float kSquareMetresPerBody = 16.0f;  // about a prey's share of a crowded level
constexpr float kRadius = 0.5f;
constexpr float kStepMetres = 0.05f;  // a run of 3 m/s at 60 frames a second

struct MovingBody {
    SceneObject* object;
    Vec3 velocity;
};

// `count` bodies spread over a square at even density, every other one a trigger, each walking a
// straight line that bounces off the square's edges.
std::vector<MovingBody> spreadBodies(Scene& scene, int count, float side) {
    Random& random = scene.engine().random();
    std::vector<MovingBody> bodies;
    bodies.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SceneObject& object = scene.createObject(
            {.name = "Body", .position = {random.between(0, side), 0.0f, random.between(0, side)}});
        object.add<Collider>(ColliderDef{.radius = kRadius, .isTrigger = i % 2 == 0});
        const float angle = random.between(0.0f, 6.2831853f);
        bodies.push_back({&object, kStepMetres * Vec3{std::cos(angle), 0.0f, std::sin(angle)}});
    }
    return bodies;
}

void move(std::vector<MovingBody>& bodies, float side) {
    for (MovingBody& body : bodies) {
        Vec3 p = body.object->localPosition() + body.velocity;
        if (p.x < 0 || p.x > side) body.velocity.x = -body.velocity.x;
        if (p.z < 0 || p.z > side) body.velocity.z = -body.velocity.z;
        body.object->setLocalPosition(p);
    }
}

void BM_TriggerContacts(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float side = std::sqrt(kSquareMetresPerBody * static_cast<float>(count));
    Engine engine;
    Scene& scene = engine.resetScene(1);
    ContactSystem contacts;
    std::vector<MovingBody> bodies = spreadBodies(scene, count, side);
    contacts.sceneLoaded(scene);
    std::size_t pairs = 0;
    for (auto _ : state) {
        move(bodies, side);
        contacts.step(scene);
        pairs += contacts.contactCount();
    }
    state.counters["bodies"] = count;
    state.counters["contacts"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
    // Seconds of one step per body: flat when the cost grows linearly.
    state.counters["per_body"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same small scene many times over, each with its own contact system, stepped in turn: every
// step finds its scene's data and its branches' history gone from the processor, as a level's
// contact step does after the rest of the frame ran. Ten thousand bodies in all, so the figure per
// body is to be set beside the single scene of 10,000 and beside the single scene of `count`, which
// stays in the caches from one step to the next.
void BM_TriggerContactsInTurn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int scenes = 10000 / count;
    const float side = std::sqrt(kSquareMetresPerBody * static_cast<float>(count));
    struct World {
        Engine engine;
        ContactSystem contacts;
        std::vector<MovingBody> bodies;
    };
    std::vector<std::unique_ptr<World>> worlds;
    for (int w = 0; w < scenes; ++w) {
        auto world = std::make_unique<World>();
        world->engine.random().reseed(static_cast<std::uint64_t>(w + 1));
        Scene& scene = world->engine.resetScene(1);
        world->bodies = spreadBodies(scene, count, side);
        world->contacts.sceneLoaded(scene);
        worlds.push_back(std::move(world));
    }
    std::size_t pairs = 0;
    for (auto _ : state) {
        for (auto& world : worlds) {
            move(world->bodies, side);
            world->contacts.step(world->engine.scene());
            pairs += world->contacts.contactCount();
        }
    }
    const double bodies = static_cast<double>(scenes) * count;
    state.counters["bodies"] = count;
    state.counters["scenes"] = scenes;
    state.counters["contacts"] =
        static_cast<double>(pairs) / static_cast<double>(state.iterations() * scenes);
    state.counters["per_body"] = benchmark::Counter(
        bodies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_TriggerContacts)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerContactsInTurn)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
