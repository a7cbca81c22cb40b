// A person types a proposal on the board and gets its answer.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace qv {

// half 1 or 2 of the trial table. On return the proposal and P, Z are
// complete, or key is 27 (Esc or Ctrl-C: the game is abandoned).
void LESE_CODE(int half, code& proposal, uint8_t& P, uint8_t& Z, char& key);

}  // namespace qv
