// The narrowing after the computer's guess has its answer: the possible-
// solution list keeps the codes that give this answer, the guess list
// loses the guesses that can no longer help, and what is known about the
// secret's symbols is updated. Computations without screen or keys; they
// stop early (false) when the stop flag of their progress record is set.
#pragma once

#include <cstdint>

#include "engine/progress.h"
#include "engine/store.h"

namespace qv {


// One narrowing: the guess's data entries 1.. (a copy, as the store may
// be released meanwhile), its answer, and the symbols eliminated so far.
struct Eingrenzung {
  uint8_t g[64] = {};
  int P = 0, Z = 0;
  uint8_t weg[37] = {};
  int zahlWeg = 0;
  bool ende = false;  // solved, or at most two possible secrets left
  int e(int entry) const { return g[entry - 1]; }
};

// The answer's first consequences: the opening phase ends with the first
// answer that finds a symbol; P = n is the solution; otherwise the
// possible-solution list is narrowed, and with at most two secrets left
// the guess list becomes them. On `threads` threads for a long list.
bool LOESUNGEN_EINGRENZEN(Eingrenzung& e, int threads, Fortschritt& f);

// The rest, unless e.ende: the chosen guess leaves the guess list (after
// a full search, with its predecessor pred), the symbol knowledge, the
// pruning of the guess list (over the pool in order, on `threads` threads).
bool RATELISTE_EINGRENZEN(Eingrenzung& e, bool volleSuche, ptr pred, int threads, Fortschritt& f);

// The turn's end: the opening re-drawn while every answer was 0/0, the
// symbols known, the guess's symbols played.
void endOfTurn(const Eingrenzung& e);

}  // namespace qv
