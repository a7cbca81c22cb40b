// Worst-case number of trials for the conditions of a game.
#pragma once

#include <cstdint>

namespace qv {

// 0 when the table holds no value for these conditions.
uint8_t WIEVIELE(uint8_t n, uint8_t f, bool repetitions, bool vacant);

}  // namespace qv
