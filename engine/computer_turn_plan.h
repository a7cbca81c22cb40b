// The computer's turn as codebreaker, the engine's part of it: what the
// turn searches (the opening's class or the whole guess list, with the
// relabelling of the symbols never played where it pays), the search
// itself, and the rotation of the guess list after an early decision.
// The shell's RATE_CODE calls these around its board writes.
#pragma once

#include <cstdint>

#include "engine/progress.h"
#include "engine/search.h"
#include "engine/store.h"

namespace qv {

// The node to play at once when one secret is left (or one guess), else
// nil. Ends the opening phase when it gives a node.
ptr lastCodeLeft();

struct TurnPlan {
  bool full = false;      // the whole guess list (else the opening alone)
  bool relabel = false;   // only the candidates admissible under `um`
  Umbenennung um;
  Suchauftrag auftrag;  // its relabelling is set to um by searchTurn
  uint8_t freshCode[10] = {};  // n fresh symbols in the admitted order (entries 1..n)
  ptr freshNode = NIL;         // the node of freshCode, moved to the front of the list
  // The code the board shows as the search begins (symbol numbers from
  // entry 1).
  const uint8_t* shownCode() const;
  // After a relabelled search found no admissible candidate: the whole
  // list once more.
  void dropRelabelling();
};

// The plan of this turn; relabel: the previous turn left more than two
// symbols possible. Draws the admitted order of the fresh symbols (one
// arrangement from the random stream) when it relabels.
TurnPlan planTurn(bool relabel, int threads);

// The search of the plan (on the worker thread): the fresh node to the
// front, the admissible candidates collected where they are few (the
// progress total is the admissible candidates either way), the search, the
// chosen guess's predecessor. Stops on f.
Suchergebnis searchTurn(TurnPlan& plan, Fortschritt& f);

// After a search cut by an early decision the next turn starts with the
// candidates not reached and the scored ones follow the old last node.
// Returns the chosen guess's predecessor in the list as it is then.
ptr rotateAfterEarlyDecision(const Suchergebnis& e, bool full);

}  // namespace qv
