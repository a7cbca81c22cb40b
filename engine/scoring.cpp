// The answer to a proposal: P positions agree, Z further symbols in common.
#include "engine/scoring.h"
#include "engine/codebreaker.h"

#include <cstring>

namespace qv {

void BEWERTE(const zahlenfeld& proposal, const zahlenfeld& code_, const farbfeld& codeCounts,
             int n, int maxfarbe, uint8_t& P, uint8_t& Z) {
  // used[s]: how many of the code's s are already matched by the proposal.
  // Walking the proposal's positions gives the sum of min(counts) over the
  // symbols without touching the symbols that do not occur.
  uint8_t used[37];
  std::memset(used, 0, sizeof used);
  unsigned p = 0, common = 0;
  for (int i = 1; i <= n; ++i) {
    const unsigned s = proposal[i];
    p += (s == code_[i]);
    if (s != 0 && s <= static_cast<unsigned>(maxfarbe) && used[s] < codeCounts[s]) {
      ++used[s];
      ++common;
    }
  }
  P = static_cast<uint8_t>(p);
  Z = static_cast<uint8_t>(common - p);
}

zahlenfeld Codebreaker::symbolNumbers(const code& c, int n) const {
  zahlenfeld z{};
  for (int i = 1; i <= n && i <= 9; ++i) {
    const char ch = c[i];
    // Only symbols have numbers; the vacant sign and anything else count 0.
    z[i] = isSymbol(ch) ? NRARRAY[ch] : 0;
  }
  return z;
}

void Codebreaker::ZAEHLE_LOESUNGSFARBEN(const code& secret, farbfeld& counts) const {
  std::memset(counts.v, 0, sizeof counts.v);
  if (X.laenge == MAXFARBE && !X.wiederholung) {
    // The secret is an arrangement of the whole arc.
    for (int s = 1; s <= MAXFARBE && s <= 36; ++s) counts[s] = 1;
    return;
  }
  const zahlenfeld z = symbolNumbers(secret, X.laenge);
  for (int i = 1; i <= X.laenge && i <= 9; ++i)
    if (z[i] >= 1 && z[i] <= 36) ++counts[z[i]];
}

void Codebreaker::BEWERTE_LOESUNG(const code& proposal, uint8_t& P, uint8_t& Z) const {
  BEWERTE(symbolNumbers(proposal, X.laenge), symbolNumbers(LOESUNG, X.laenge), LOESUNGSFARBEN, X.laenge,
          MAXFARBE, P, Z);
}

}  // namespace qv
