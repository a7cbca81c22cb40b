// The guess search: every admissible candidate of the guess list is scored
// against the possible secrets, and the best by the minimax rule is kept
// (smallest largest answer class, then smallest sum of squared class
// sizes, then most classes, then a guess that may itself be the secret,
// then a uniform draw). It runs on every core and chooses what one thread
// would choose, random draws included.
#pragma once

#include <cstdint>

#include "engine/node_layout.h"
#include "engine/pair_score.h"
#include "engine/progress.h"

namespace qv {



// Measures of a guess over the possible secrets.
struct Bewertet {
  uint32_t groesste = 0x7FFFFFFF;  // largest class
  int64_t quadrate = 0;            // sum of squared class sizes
  int gruppen = 0;                 // non-empty classes
  bool selbst = false;             // the guess is itself a possible secret
};

// When a scoring gives up: the stop flag of f (none: never), and with
// auchEntscheiden an early decision too.
struct Halt {
  const Fortschritt* f = nullptr;
  bool auchEntscheiden = false;
  bool operator()() const;
};

// Scores the guess with data entry 1 at g against every possible secret,
// by the rule with the pruning against `best` (a guess that cannot beat
// best is rejected early: false). Counts into klassen. pairs: pair
// scorings done. A long scoring looks at halt now and then and gives up
// (false) when it holds. The one call that scores a guess; safe on any
// thread.
bool scoreCandidate(const uint8_t* g, const Bewertet& best, uint32_t* klassen, Bewertet& out,
                      uint64_t& pairs, const Halt& halt = {});

// Rebuilds the compact table of the possible-solution list when it is
// not valid and the budget has room for it, on `threads` threads; a stop
// of f leaves it invalid.
void refreshSecretTable(int threads = 1, const Fortschritt* f = nullptr);

// Relabelling of the never-played symbols: excluded symbols and the
// admitted order (rank 1..; 0 = not admitted).
struct Umbenennung {
  bool ausgeschlossen[37] = {};
  uint8_t rang[37] = {};
  bool zulaessig(const uint8_t* d) const;
};

struct Suchauftrag {
  ptr start = NIL;               // the first candidate (ANFANG_PTR: the opening alone)
  const Umbenennung* um = nullptr;  // only admissible candidates; null: all
  // Instead of walking the list from start: these candidates, in list
  // order (their predecessors are then not known: bestPred is nil).
  const uint32_t* kandidaten = nullptr;
  uint32_t zahl = 0;
  // With kandidaten: they stand for a walk of the whole list from its
  // first node (all its admissible nodes), and the search ends as that
  // walk would: the block that takes the last candidate reaches the list's
  // end only when it is not full or the candidate is the list's last node
  // (otherwise an early decision right after it ends the search early).
  bool wieGelaufen = false;
  int threads = 1;
};

struct Suchergebnis {
  bool ok = false;       // false: stopped (Esc), or no candidate scored
  ptr best = NIL;        // the chosen guess; KLASSEN holds its classes
  ptr bestPred = NIL;    // its predecessor in the guess list (nil: the first)
  ptr lastScored = NIL;  // the last candidate scored
  int32_t bewertet = 0;  // candidates scored
  bool frueh = false;    // ended by an early decision before the list's end
};

// The search over the guess list. Progress: erledigt = candidates scored,
// bester = the best so far.
// f.entscheiden ends it after the candidates in hand; f.stop at once.
// Without either, the guess and the random draws are those of one thread
// walking the list in order.
Suchergebnis searchGuesses(const Suchauftrag& auftrag, Fortschritt& f);

// The predecessor of a node of the guess list (nil for the first), found
// in the pool.
ptr guessPredecessor(ptr node, int threads, Fortschritt& f);
// Moves a node of the guess list to its front.
void moveToFront(ptr node, int threads, Fortschritt& f);
// The admissible nodes of the guess list in list order, found in the pool
// in order: a block charged to the budget of `zahl` nodes; null when there
// are more than grenze (only in a pool of more than 2^20 nodes: a smaller
// one is scanned in one pass, and a walk of its list would cost more),
// when the budget has no room, or when stopped.
// Given back with releaseBlock(block, zahl * 4). gefunden: the
// admissible nodes counted, also when the block is null (unless stopped):
// the candidates a walk of the list will score.
uint32_t* collectAdmissible(const Umbenennung& um, int threads, uint32_t grenze, uint32_t& zahl, uint32_t& gefunden,
                             Fortschritt& f);


}  // namespace qv
