// The guess search: every admissible candidate of the guess list is scored
// against the possible secrets, and the best by the minimax rule is kept
// (smallest largest answer class, then smallest sum of squared class
// sizes, then most classes, then a guess that may itself be the secret,
// then a uniform draw). It runs on every core and chooses what one thread
// would choose, random draws included. Here are its values: the measures
// of a guess, the stop rule, the relabelling, the order and the result of
// a search, the pieces of the possible secrets; the search itself is the
// game's (Codebreaker, engine/codebreaker.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/node_layout.h"
#include "engine/pair_score.h"
#include "engine/progress.h"
#include "engine/score_kernel.h"

namespace qv {



// Measures of a guess over the possible secrets (largest class, sum of
// squared class sizes, non-empty classes) in the search.
struct Bewertet : Measures {
  // Nothing measured yet: a largest class no guess reaches.
  Bewertet() : Measures{0x7FFFFFFF, 0, 0} {}
  bool maybeSecret = false;  // the guess is itself a possible secret
};

// When a scoring gives up: the stop flag of f (none: never), and with
// alsoOnDecision an early decision too.
struct Halt {
  const Fortschritt* f = nullptr;
  bool alsoOnDecision = false;
  bool operator()() const;
};

// Relabelling of the never-played symbols: excluded symbols and the
// admitted order (rank 1..; 0 = not admitted).
struct Umbenennung {
  bool excluded[37] = {};
  uint8_t rank[37] = {};
  // Is the code d (d[1..laenge]) admissible?
  bool admits(const uint8_t* d, int laenge) const;
};

struct Suchauftrag {
  ptr start = NIL;               // the first candidate (ANFANG_PTR: the opening alone)
  const Umbenennung* um = nullptr;  // only admissible candidates; null: all
  // Instead of walking the list from start: these candidates, in list
  // order (their predecessors are then not known: bestPred is nil).
  const uint32_t* candidates = nullptr;
  uint32_t count = 0;
  // With candidates: they stand for a walk of the whole list from its
  // first node (all its admissible nodes), and the search ends as that
  // walk would: the block that takes the last candidate reaches the list's
  // end only when it is not full or the candidate is the list's last node
  // (otherwise an early decision right after it ends the search early).
  bool asWalked = false;
  int threads = 1;
};

struct Suchergebnis {
  bool ok = false;       // false: stopped (Esc), or no candidate scored
  ptr best = NIL;        // the chosen guess; KLASSEN holds its classes
  ptr bestPred = NIL;    // its predecessor in the guess list (nil: the first)
  ptr lastScored = NIL;  // the last candidate scored
  int32_t scored = 0;    // candidates scored
  bool early = false;    // ended by an early decision before the list's end
};

// The possible secrets piece by piece, during a search without room for
// the table of them: one bit per node of the pool, and per thread its
// counts and its piece (engine/search.cpp).
struct Pieces {
  uint64_t* map = nullptr;  // bit q - 1: node q is a possible secret
  std::size_t words = 0;
  uint8_t* area = nullptr;  // per thread: its counts, then its piece
  std::size_t areaBytes = 0, perThread = 0, countBytes = 0;
  uint32_t capacity = 0;  // secrets of a piece
  int block = 0;          // candidates of a full block
  int threads = 0;
  SymbolSet counted = 0;
  bool sameCounts = false;
  bool active() const { return area != nullptr; }
  uint32_t (*counts(int thread) const)[kClassCount] {
    return reinterpret_cast<uint32_t(*)[kClassCount]>(area + perThread * static_cast<std::size_t>(thread));
  }
  uint8_t* piece(int thread) const { return area + perThread * static_cast<std::size_t>(thread) + countBytes; }
};

}  // namespace qv
