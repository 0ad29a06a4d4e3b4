// Running out of memory while a scene is built or torn down. The test replaces the program's
// operator new (which is why it is an executable of its own) to fail allocations on purpose:
//
// - While a scene is built, the N-th allocation fails, for N across the whole load: the bad_alloc
//   must unwind through every half-built object, leak nothing and reach the caller, who reports it
//   as a scene that did not load.
// - While a scene is destroyed, every allocation fails: a destructor that allocates (and so throws
//   in a noexcept context) would end the program with std::terminate. The JSON library's own
//   destructors allocate, which is why the scene's objects hold no JSON.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "app/World.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/TempFolder.h"

namespace {

// Allocations left before one fails; negative while no failure is armed.
long long allocationsLeft = -1;
// Every allocation fails while this is set.
bool allFail = false;

void* allocate(std::size_t size, std::size_t alignment = 0) {
    if (allFail) throw std::bad_alloc();
    if (allocationsLeft >= 0 && allocationsLeft-- == 0) throw std::bad_alloc();
    if (size == 0) size = 1;
    void* p = alignment ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                        : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace prowl {
namespace {

namespace fs = std::filesystem;

// A small scene of objects, children, components, fields and a prefab copied twice.
void writeFixture(const fs::path& root) {
    fs::create_directories(root / "prefabs");
    std::ofstream(root / "prefabs/rock.json") << R"({"name": "Rock", "children": [{"name": "Moss"}],
        "components": [{"class": "Scatter", "count": 0}]})";
    std::ofstream(root / "scene.json") << R"({"name": "Fixture", "objects": [
        {"name": "Ground", "position": [0, 1, 0], "children": [
          {"prefab": "rock", "name": "Rock1"}, {"prefab": "rock", "name": "Rock2", "position": [3, 0, 0]}]},
        {"name": "Ring", "components": [{"class": "Scatter", "prefab": "prefab:rock", "count": 3,
          "clearAreas": [[0, 0, 2]], "scaleRange": [1, 2]}]},
        {"name": "Panel", "tag": "UI", "components": [{"class": "Scatter", "enabled": false}]}]})";
}

class OutOfMemory : public ::testing::Test {
  protected:
    OutOfMemory() { writeFixture(root_); }

    test::TempFolder folder_;
    const fs::path root_ = folder_.path();
    const std::string file_ = (root_ / "scene.json").string();
};

TEST_F(OutOfMemory, AFailedAllocationWhileBuildingASceneReachesTheCaller) {
    // How many allocations a load takes when none fails.
    long long needed = 0;
    {
        MemoryStore store;
        World world(store, {.contentRoot = root_});
        allocationsLeft = 1LL << 40;
        world.content().loadSceneFile(file_, 1);
        needed = (1LL << 40) - allocationsLeft;
        allocationsLeft = -1;
    }
    ASSERT_GT(needed, 100);

    // Each of the first allocations, then a spread over the rest, keeps the test quick.
    const long long stride = std::max(1LL, needed / 300);
    int failed = 0;
    for (long long n = 0; n < needed; n += n < 200 ? 1 : stride) {
        MemoryStore store;
        World world(store, {.contentRoot = root_});
        const std::size_t liveBefore = world.engine().registry().liveCount();
        allocationsLeft = n;
        try {
            world.content().loadSceneFile(file_, 1);
        } catch (const std::bad_alloc&) {
            ++failed;
        }
        allocationsLeft = -1;
        EXPECT_EQ(world.engine().registry().liveCount(), liveBefore) << "allocation " << n << " failed";
    }
    EXPECT_GT(failed, 200);
}

TEST_F(OutOfMemory, DestroyingASceneAllocatesNothing) {
    MemoryStore store;
    World world(store, {.contentRoot = root_});
    const std::size_t liveBefore = world.engine().registry().liveCount();
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<Scene> scene = world.content().loadSceneFile(file_, 1);
        scene->runPendingCreates();  // the scattered copies too
        allFail = true;
        scene.reset();
        allFail = false;
        EXPECT_EQ(world.engine().registry().liveCount(), liveBefore);
    }
}

TEST_F(OutOfMemory, ASceneThatRunsOutOfMemoryIsASceneThatDidNotLoad) {
    MemoryStore store;
    World world(store, {.contentRoot = root_});
    fs::create_directories(root_ / "list");
    std::ofstream(root_ / "build.json") << R"({"scenes": [")" + file_ + R"("]})";
    allocationsLeft = 150;  // past reading the build list, inside building the scene
    const bool loaded = world.engine().loadSceneNow(0);
    allocationsLeft = -1;
    EXPECT_FALSE(loaded);
    EXPECT_NE(world.engine().loadError().find("bad_alloc"), std::string::npos) << world.engine().loadError();
}

}  // namespace
}  // namespace prowl
