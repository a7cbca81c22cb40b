// The second half of the computer's turn: the answer to its guess (from
// the fixed secret, from the computer's own variable code, or typed by a
// person), the narrowing of the possible-solution list, the pruning of the
// guess list and what is known about the secret's symbols.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace qv {

// Per symbol: 1 = occurs in at least one remaining possible secret.
extern farbfeld VORH_FARBE;

// Continues RATE_CODE once the guess AKTUELL is chosen and written; WX is
// on the P field. On return P and Z hold the answer; key is 27 when the
// player abandoned (the store is then released).
void ANTWORT_UND_EINGRENZUNG(code& guess, uint8_t& P, uint8_t& Z, char& key);

}  // namespace qv
