// The random numbers of the engine's choices and the shell's draws: one
// stream (splitmix64) whose draws keep their order, seeded once at
// start-up from the clock or by a test.
#pragma once

#include <cstdint>

namespace qv {

class RandomStream {
 public:
  explicit constexpr RandomStream(uint64_t seed = 0x9E3779B97F4A7C15ull) : state_(seed) {}
  void seed(uint64_t seed) { state_ = seed; }
  // Uniform 0 .. n-1 (0 for n <= 1).
  uint32_t below(uint32_t n) {
    if (n <= 1) return 0;
    return static_cast<uint32_t>((static_cast<unsigned __int128>(next()) * n) >> 64);
  }

 private:
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};


}  // namespace qv
