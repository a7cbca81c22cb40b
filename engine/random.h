// The random numbers of the engine's choices: the platform's generator
// (seeded once at start-up, or by a test), declared here so that the
// engine needs nothing else of the platform.
#pragma once

#include <cstdint>

namespace qv {

// Uniform 0 .. n-1 (0 for n <= 1).
uint32_t RANDOM(uint32_t n);

}  // namespace qv
