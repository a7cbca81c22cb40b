// The computer's opening guess: a pattern of the opening table turned into
// a code by the random permutations PERMZ (positions) and PERMF (symbols).
#include "engine/codebreaker.h"

#include <string>

#include "engine/answer_order.h"
#include "engine/opening.h"
#include "engine/store.h"
#include "engine/game_types.h"

namespace qv {

void Codebreaker::INIT_ANFANG(uint8_t n, uint8_t f, bool repetitions, bool filler) {
  if (f == 0 || n == 0 || n > 9) return;
  const std::string pattern = ANFANGSMUSTER(n, f, repetitions, filler, random_);
  if (pattern.size() != n) return;
  uint8_t* d = guessData(ANFANG_PTR);
  guessLink(ANFANG_PTR) = NIL;  // a search from ANFANG has one candidate
  for (int i = 1; i <= n; ++i) {
    const char c = pattern[i - 1];
    const int j = c == '*' ? 0 : c - 'A' + 1;
    d[PERMZ[i]] = PERMF[j];
  }
  for (int k = FARBE0; k <= ENDFARBE; ++k) d[k] = 0;
  for (int i = 1; i <= n; ++i) {
    // Without the vacant sign its count has no entry.
    if (d[i] == 0 && FARBEPL == n) continue;
    ++d[FARBEPL + d[i]];
  }
}

void Codebreaker::NEUER_ANFANG() {
  const int n = X.laenge;
  uint8_t possible[36];
  int k = 0;
  for (int s = 1; s <= MAXFARBE; ++s)
    if (ERL_FARBE[s] == 1) possible[k++] = static_cast<uint8_t>(s);
  ZIEHE_ANORDNUNG(&PERMZ[1], &ZAHLENREIHENFOLGE[1], nullptr, n);
  PERMF[0] = FEHLZEICHEN;
  ZIEHE_ANORDNUNG(&PERMF[1], &FARBENREIHENFOLGE[1], possible, k);
  INIT_ANFANG(static_cast<uint8_t>(n), static_cast<uint8_t>(k), X.wiederholung, true);
}

}  // namespace qv
