// Worst-case number of trials for the conditions of a game.
#pragma once

#include <cstdint>

namespace qv {

// 0 when the table holds no value for these conditions.
uint8_t WIEVIELE(uint8_t n, uint8_t f, bool repetitions, bool vacant);

// The computer needs exactly WIEVIELE trials against its own variable code
// in every game; false where the random draws make the count vary, so
// that the value is only the most it needs.
bool WIEVIELE_GENAU(uint8_t n, uint8_t f, bool repetitions, bool vacant);

}  // namespace qv
