// The computer's opening guess: a pattern of the opening table turned into
// a code by the random permutations PERMZ (positions) and PERMF (symbols).
#pragma once

#include <cstdint>

namespace qv {

// Builds the opening for length n over f symbols into the node ANFANG:
// pattern position i becomes code position PERMZ[i], pattern symbol j
// symbol PERMF[j] ('*' is pattern symbol 0). Uses the data entries FARBE0,
// FARBEPL, ENDFARBE of the preparation. Nothing happens when f = 0, n = 0
// or n > 9.
void INIT_ANFANG(uint8_t n, uint8_t f, bool repetitions, bool filler);

// Re-draws the opening over the symbols still possible (ERL_FARBE), with
// FEHLZEICHEN as the filler.
void NEUER_ANFANG();

}  // namespace qv
