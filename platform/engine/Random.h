#pragma once
// The game's one random generator: seedable, the same sequence on every platform, so a --seed
// gives the same game twice (native, web and headless alike).

#include <array>
#include <cstdint>

namespace prowl {

// The seed of a run that names none (--seed): 0x5eed, 24301.
inline constexpr std::uint64_t kDefaultSeed = 0x5eed;

class Random {
  public:
    explicit Random(std::uint64_t seed = kDefaultSeed) { reseed(seed); }
    void reseed(std::uint64_t seed);
    // A uniformly random integer in [0, n); 0 when n <= 0.
    int range(int n);
    // A uniformly random float in [0, 1).
    float unit();
    // A uniformly random float in [lo, hi).
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // The generator's whole state, for the state hash.
    const std::array<std::uint64_t, 4>& state() const { return state_; }

  private:
    std::uint64_t next();
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace prowl
