// The computer's turn as codebreaker: the guess search by the minimax rule
// (smallest largest answer class, then smallest sum of squared class
// sizes, then most classes, then a guess that may itself be the secret,
// then a uniform draw), and then the answer and the narrowing.
#pragma once

#include <cstdint>

#include "engine/pair_score.h"
#include "shell/game_state.h"

namespace qv {

// Symbols left possible by the previous turn (the relabelling reduction
// is used only when it is above 2).
extern int ZAEHLE_VORH_FARBE;

// The chosen guess's answer classes over the possible-solution list,
// KLASSEN[KLASSE_INDEX(T, P)].
extern uint32_t KLASSEN[KLASSEN_ZAHL];
// The chosen guess's predecessor in the guess list (nil: it is VERS), and
// whether the turn made a full search.
extern ptr BESTER_VORGAENGER;
extern bool VOLLE_SUCHE;

// Measures of a guess over the possible secrets.
struct Bewertet {
  uint32_t groesste = 0x7FFFFFFF;  // largest class
  int64_t quadrate = 0;            // sum of squared class sizes
  int gruppen = 0;                 // non-empty classes
  bool selbst = false;             // the guess is itself a possible secret
};

// Scores the guess with data entry 1 at g against every possible secret,
// by the rule with the pruning against `best` (a guess that cannot beat
// best is rejected early: false). Counts into klassen. pairs: pair
// scorings done.
bool BEWERTE_KANDIDAT(const uint8_t* g, const Bewertet& best, uint32_t* klassen, Bewertet& out,
                      uint64_t& pairs);

// Rebuilds the compact table of the possible-solution list when it is
// not valid and small enough.
void LOESTABELLE_AUFFRISCHEN();

// One trial of the computer: guess, answer, narrowing.
void RATE_CODE(code& guess, uint8_t& P, uint8_t& Z, char& key);

// Pair scorings of all searches since the start (for the benchmark).
extern uint64_t PAARBEWERTUNGEN;

}  // namespace qv
