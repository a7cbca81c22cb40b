// A person who set the riddle types the answer P, then Z, to a trial; only
// answers that some remaining code would give are accepted.
#pragma once

#include <cstdint>

namespace qv {

// klassen[KLASSE_INDEX(T, P)]: remaining codes per answer class. P is
// written at (pCol, row), Z at (zCol, row); the cursor is left on Z. A
// value that only one class allows is filled in without a key; the person
// may type it all the same (see confirms_filled_value). Returns false when
// the person abandoned with Esc or Ctrl-C: then A is 27, the store is
// released and the clock display is off.
bool GETIPPTE_ANTWORT(int n, const uint32_t* klassen, int pCol, int zCol, int row, uint8_t& P,
                      uint8_t& T);

// A person who answers as on paper types every value, also one the
// program filled in; by then the program may wait for the next value or
// the next trial. Such a key is a confirmation: true when key is the
// digit of the value filled in longest ago and still awaited, which the
// caller then drops. A filled-in P is awaited as the first digit typed
// for its answer, whenever it comes; a filled-in Z only within
// CONFIRM_WINDOW of the key before it (its P) or of the fill, whichever
// is later, so that a digit typed for the next trial after a look at it
// keeps its meaning. Any digit ends the wait for the values before it;
// other keys (Esc, Backspace, extended keys) leave it as it is.
bool confirms_filled_value(char key);

// No filled-in value is awaited any more (a game begins or is abandoned).
void forget_filled_values();

// How long a filled-in Z is awaited, in hundredths of a second on the
// program's clock: longer than the pause between two keys typed in one go,
// shorter than a look at a new proposal and the answer to it.
constexpr int32_t CONFIRM_WINDOW = 100;

// Waits for a key with the clock running, then reads it (an extended key
// gives 0; its second code is then read by the caller).
char WARTE_AUF_TASTE();

// The signal tone, when the conditions ask for it.
void signalTone();

}  // namespace qv
