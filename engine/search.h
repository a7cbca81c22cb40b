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
  bool selbst = false;  // the guess is itself a possible secret
};

// When a scoring gives up: the stop flag of f (none: never), and with
// auchEntscheiden an early decision too.
struct Halt {
  const Fortschritt* f = nullptr;
  bool auchEntscheiden = false;
  bool operator()() const;
};

// Relabelling of the never-played symbols: excluded symbols and the
// admitted order (rank 1..; 0 = not admitted).
struct Umbenennung {
  bool ausgeschlossen[37] = {};
  uint8_t rang[37] = {};
  // Is the code d (d[1..laenge]) admissible?
  bool zulaessig(const uint8_t* d, int laenge) const;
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

// The possible secrets piece by piece, during a search without room for
// the table of them: one bit per node of the pool, and per thread its
// counts and its piece (engine/search.cpp).
struct Stuecke {
  uint64_t* karte = nullptr;  // bit q - 1: node q is a possible secret
  std::size_t worte = 0;
  uint8_t* flaeche = nullptr;  // per thread: its counts, then its piece
  std::size_t flaecheBytes = 0, jeFaden = 0, zaehlBytes = 0;
  uint32_t platz = 0;  // secrets of a piece
  int block = 0;       // candidates of a full block
  int faeden = 0;
  SymbolSet gezaehlt = 0;
  bool gleich = false;
  bool aktiv() const { return flaeche != nullptr; }
  uint32_t (*zaehler(int faden) const)[kClassCount] {
    return reinterpret_cast<uint32_t(*)[kClassCount]>(flaeche + jeFaden * static_cast<std::size_t>(faden));
  }
  uint8_t* stueck(int faden) const { return flaeche + jeFaden * static_cast<std::size_t>(faden) + zaehlBytes; }
};

}  // namespace qv
