#pragma once
// The game's one random generator: seedable, the same sequence on every platform, so a --seed
// gives the same game twice (native, web and headless alike).

#include <cstdint>

namespace prowl {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { reseed(seed); }
    void reseed(std::uint64_t seed);
    // A uniformly random integer in [0, n); 0 when n <= 0.
    int range(int n);
    // A uniformly random float in [0, 1).
    float unit();
    // A uniformly random float in [lo, hi).
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint64_t next();
    std::uint64_t state_[4]{};
};

}  // namespace prowl
