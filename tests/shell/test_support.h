// Shared set-up for the shell tests that play on the game on the board:
// its conditions and symbol ring, as the program's defaults give them.
#pragma once

#include "shell/game_state.h"
#include "tests/engine/test_support.h"

namespace qv::shelltest {

using enginetest::codeOf;

// Defaults, then the arc first..last, the code length and repetitions;
// symbol tables and MAXFARBE follow.
inline void useConditions(char first, char last, int length, bool repetitions) {
  INITIALISIERE();
  enginetest::useArc(currentGame, first, last, length, repetitions);
}

}  // namespace qv::shelltest
