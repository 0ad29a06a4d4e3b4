// scripts/test runs the suite with AddressSanitizer's leak checking on. This shows that it is live
// in the run that CI makes: a block nobody can reach any more is reported, so a leak anywhere in
// the game fails the suite instead of passing unseen.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define PROWL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PROWL_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef PROWL_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>

namespace {

constexpr std::uintptr_t kMask = 0x5a5a5a5a5a5a5a5a;

// A new block whose address is kept only in a scrambled form, which the leak checker cannot read
// as a pointer: to it the block is lost.
[[gnu::noinline]] std::uintptr_t loseABlock() {
    return reinterpret_cast<std::uintptr_t>(new int[64]) ^ kMask;
}

}  // namespace

TEST(LeakCheck, AnUnreachableBlockIsReported) {
    const std::uintptr_t hidden = loseABlock();
    std::fprintf(stderr, "The leak report below is this test's own block, lost on purpose:\n");
    EXPECT_NE(__lsan_do_recoverable_leak_check(), 0) << "leak checking is off (ASAN_OPTIONS detect_leaks=0?)";
    delete[] reinterpret_cast<int*>(hidden ^ kMask);
}

#else

TEST(LeakCheck, AnUnreachableBlockIsReported) {
    GTEST_SKIP() << "this build has no AddressSanitizer";
}

#endif
