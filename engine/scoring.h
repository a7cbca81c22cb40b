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

}  // namespace qv
