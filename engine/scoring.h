// The answer to a proposal: P, the positions in which proposal and code
// agree, and Z, the further symbols both have in common elsewhere.
#pragma once

#include <cstdint>

#include "engine/game_types.h"

namespace qv {

// Proposal and code as symbol numbers in positions 1..n (0 in the
// proposal is the vacant sign); codeCounts[s] = how often s is in the code.
void BEWERTE(const zahlenfeld& proposal, const zahlenfeld& code_, const farbfeld& codeCounts,
             int n, int maxfarbe, uint8_t& P, uint8_t& Z);

// Symbol numbers of a code in characters, through NRARRAY; '*' gives 0.
zahlenfeld symbolNumbers(const code& c, int n);

// The count table of a code: with laenge = MAXFARBE and no repetitions
// every symbol 1..MAXFARBE counts once; otherwise each position adds 1.
void ZAEHLE_LOESUNGSFARBEN(const code& secret, farbfeld& counts);

// A proposal in characters against LOESUNG and LOESUNGSFARBEN, with the
// conditions in force (X.laenge, MAXFARBE).
void BEWERTE_LOESUNG(const code& proposal, uint8_t& P, uint8_t& Z);

}  // namespace qv
