// The plan of the computer's turn as codebreaker (Codebreaker::planTurn):
// what the turn searches, the opening's class or the whole guess list,
// with the relabelling of the symbols never played where it pays.
#pragma once

#include <cstdint>

#include "engine/progress.h"
#include "engine/search.h"
#include "engine/store.h"

namespace qv {

class Codebreaker;

struct TurnPlan {
  bool full = false;      // the whole guess list (else the opening alone)
  bool relabel = false;   // only the candidates admissible under `um`
  Umbenennung um;
  Suchauftrag request;  // its relabelling is set to um by searchTurn
  uint8_t freshCode[10] = {};  // n fresh symbols in the admitted order (entries 1..n)
  ptr freshNode = NIL;         // the node of freshCode, moved to the front of the list
  // The code the board shows as the search begins (symbol numbers from
  // entry 1).
  const uint8_t* shownCode(Codebreaker& game) const;
  // After a relabelled search found no admissible candidate: the whole
  // list once more.
  void dropRelabelling();
};

}  // namespace qv
