// One game, from the choice "1" on the conditions screen to the answer to
// "Neues Spiel?".
#pragma once

#include <cstdint>

namespace qv {

// true: a new game (back to the conditions screen); false: the title page.
bool SPIEL();
// The state of a new game under the conditions in X, sized (MAXFARBE and
// the store's sizing set): the vacant sign where the computer may use it,
// the engine's state (engine/game_types.h, startGame), the time-limit row
// still to be printed, the values filled in, the trial number and the
// early decisions. (The stars are reset where each computation starts.)
void resetForNewGame();

// The computer's fixed secret for the conditions in force, drawn with
// RANDOM into LOESUNG (positions after laenge blank). With repetitions
// allowed and at least as many symbols as positions, every second secret
// of length 3 to 9 (by a draw) is made without repetition.
void LOESUNG_ZIEHEN();

// The running trial number after n: n + 1, except that the largest number
// is followed by 2147482648, so that the shown number (modulo 1000) keeps
// counting on.
int32_t nextTrialNumber(int32_t n);

}  // namespace qv
