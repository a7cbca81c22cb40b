// The fixed order of the answers a trial can receive (answer T/P with
// T = P + Z), which decides ties between equally large answer classes, and
// the drawing of random arrangements.
#pragma once

#include <cstdint>

#include "engine/game_types.h"

namespace qv {

using matrix_reihenfolge = Arr<uint8_t, 0, 53>;

// An answer P/T to a trial.
struct TrialAnswer {
  uint8_t P, T;  // T = P + Z
};

}  // namespace qv
