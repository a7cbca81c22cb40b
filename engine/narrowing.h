// The record of one narrowing after the computer's guess has its answer
// (Codebreaker::LOESUNGEN_EINGRENZEN and RATELISTE_EINGRENZEN: the possible-
// solution list keeps the codes that give this answer, the guess list
// loses the guesses that can no longer help, and what is known about the
// secret's symbols is updated; they stop early, false, when the stop flag
// of their progress record is set).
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
  uint8_t eliminated[37] = {};
  int eliminatedCount = 0;
  bool finished = false;  // solved, or at most two possible secrets left
  int e(int entry) const { return g[entry - 1]; }
};

}  // namespace qv
