// A person who set the riddle types the answer P, then Z, to a trial; only
// answers that some remaining code would give are accepted.
#pragma once

#include <cstdint>

namespace qv {

// klassen[KLASSE_INDEX(T, P)]: remaining codes per answer class. P is
// written at (pCol, row), Z at (zCol, row); the cursor is left on Z. A
// value that only one class allows is filled in without a key. Returns
// false when the person abandoned with Esc or Ctrl-C: then A is 27, the
// store is released and the clock display is off.
bool GETIPPTE_ANTWORT(int n, const uint32_t* klassen, int pCol, int zCol, int row, uint8_t& P,
                      uint8_t& T);

// Waits for a key with the clock running, then reads it (an extended key
// gives 0; its second code is then read by the caller).
char WARTE_AUF_TASTE();

// The signal tone, when the conditions ask for it.
void SIGNALTON();

}  // namespace qv
