// Worst-case number of trials for the conditions of a game.
#include "engine/trial_table.h"

namespace qv {

namespace {

// Worst-case trials by code length and repetitions, one column per number
// of symbols f = 2..36; 0 where there is no value. Without repetitions the
// columns f < n are empty: there the value with repetitions holds. Where
// the computer can play both sides, a value is what its games against its
// own variable code take (quorvandelmist-bench --worst-case plays them).
constexpr uint8_t TABLE[16][35] = {
    /* n 2 no  */ { 2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19},
    /* n 2 yes */ { 3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19, 20},
    /* n 3 no  */ { 0,  3,  4,  4,  5,  5,  6,  6,  6,  7,  7,  7,  8,  8,  8,  9,  9,  9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15},
    /* n 3 yes */ { 3,  3,  4,  5,  5,  6,  6,  6,  7,  7,  7,  8,  8,  8,  9,  9,  9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15},
    /* n 4 no  */ { 0,  0,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  8,  9,  9,  9,  9, 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14},
    /* n 4 yes */ { 4,  4,  4,  5,  5,  6,  6,  7,  7,  7,  8,  8,  8,  9,  9,  9,  9, 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14},
    /* n 5 no  */ { 0,  0,  0,  5,  6,  6,  6,  7,  8,  8,  8,  9,  9,  9, 10, 10, 10, 11, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 13, 14, 14, 14, 14},
    /* n 5 yes */ { 5,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9,  9, 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 12, 13, 13, 13, 13, 13, 14, 14, 14, 14},
    /* n 6 no  */ { 0,  0,  0,  0,  7,  7,  7,  8,  8,  8,  9,  9,  9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15, 15, 16},
    /* n 6 yes */ { 5,  5,  5,  6,  7,  7,  8,  8,  8,  9,  9, 10, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15, 15, 16},
    /* n 7 no  */ { 0,  0,  0,  0,  0,  8,  8,  9,  9,  9,  9, 10, 10, 10, 11, 12, 12, 12, 12, 12,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    /* n 7 yes */ { 6,  5,  6,  7,  7,  8,  8,  9,  9,  9, 10, 10, 10, 11, 11, 12, 12, 12, 12, 13,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    /* n 8 no  */ { 0,  0,  0,  0,  0,  0, 10,  9, 10, 10, 10, 11, 11,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    /* n 8 yes */ { 6,  6,  6,  7,  8,  8,  9,  9, 10, 10, 11, 11, 11,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    /* n 9 no  */ { 0,  0,  0,  0,  0,  0,  0, 11, 11,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
    /* n 9 yes */ { 7,  6,  7,  8,  9, 10, 10, 11, 11,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0},
};

// The cells where the computer's random draws (its opening's relabelling
// and the draws among equal guesses and equal classes) make the number
// of trials against its own variable code vary from game to game; the
// table holds the most seen there.
struct Cell {
  uint8_t n, f;
  bool repetitions;
};
constexpr Cell VARYING[] = {
    {5, 19, false},  // 10 or 11
    {6, 11, true},   // 8 or 9
};

// With the vacant sign and two symbols, by code length 4..9.
constexpr uint8_t VACANT_TWO[10] = {0, 0, 0, 0, 3, 3, 4, 4, 5, 5};

}  // namespace

uint8_t WIEVIELE(uint8_t n, uint8_t f, bool repetitions, bool vacant) {
  if (n < 2 || n > 9 || f < 2 || f > 36) return 0;
  if (vacant && f == 2 && n >= 4) return VACANT_TWO[n];
  if (f < n) repetitions = true;
  return TABLE[(n - 2) * 2 + (repetitions ? 1 : 0)][f - 2];
}

bool WIEVIELE_GENAU(uint8_t n, uint8_t f, bool repetitions, bool vacant) {
  if (vacant && f == 2 && n >= 4) return true;
  if (f < n) repetitions = true;
  for (const Cell& z : VARYING)
    if (z.n == n && z.f == f && z.repetitions == repetitions) return false;
  return true;
}

}  // namespace qv
