// The computer's preparation for a game in which it guesses: every code as
// a guess node, shuffled into the guess list, the possible secrets threaded
// into the possible-solution list, the permutations and the opening guess.
#pragma once

#include <cstdint>

#include "engine/progress.h"
#include "engine/store.h"

namespace qv {

// The quick first part: the store emptied, the node layout, every symbol
// possible, the permutations and the opening guess in ANFANG.
void RATEN_VORBEREITEN();

// Codes the preparation makes for the conditions in X.
int64_t KANDIDATEN_ZAHL();

// The long part: the pool, every code in it, the guess list and the
// possible-solution list. Progress in nodes made. false: stopped or no
// memory (the caller releases the store).
bool KANDIDATEN_ERZEUGEN(Fortschritt& f);

// The node of the code (symbol numbers in entries 1..n) in the store the
// preparation made; nil when there is none.
ptr codeNode(const uint8_t* code);

}  // namespace qv
