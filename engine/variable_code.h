// The variable answer code: every code consistent with the answers so far,
// one node each in the answer-code pool; each node's last data entry holds
// its class for the current trial, or KEIN_CODE once the code is out. The
// walks read the pool in order, split among threads; the answers do not
// depend on the order or on the number of threads.
#pragma once

#include <cstdint>

#include "engine/progress.h"
#include "engine/game_types.h"

namespace qv {

constexpr uint8_t KEIN_CODE = 0xFF;

}  // namespace qv
