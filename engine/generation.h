// The computer's preparation for a game in which it guesses: every code as
// a guess node, shuffled into the guess list, the possible secrets threaded
// into the possible-solution list, the permutations and the opening guess.
#pragma once

#include <cstdint>

namespace qv {

extern int32_t QU_10_2;  // tenths of the current computation done

// ok false: abandoned by Esc or Ctrl-C, or no memory; then A is 27, the
// store is released and the clock display is off.
void INIT_RATEN(bool& ok);

// The progress bar of row 25: stars for the tenths of done out of total
// not yet shown, the cursor back on (WX, WY).
void STERNE_ZEIGEN(int64_t done, int64_t total);

}  // namespace qv
