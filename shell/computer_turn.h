// The computer as codebreaker on the board: its preparation and its turns.
// The computing runs in the engine on worker threads (shell/runner.h);
// this file writes the board and reads the keys.
#pragma once

#include <cstdint>

#include "shell/game_state.h"

namespace qv {

// ok false: abandoned by Esc or Ctrl-C, or no memory; then A is 27, the
// store is released and the clock display is off.
void INIT_RATEN(bool& ok);

// One trial of the computer: guess, answer, narrowing. key is 27 when the
// player abandoned (the store is then released).
void RATE_CODE(code& guess, uint8_t& P, uint8_t& Z, char& key);

// The progress bar of row 25: stars for the tenths of done out of total
// not yet shown, the cursor back on (WX, WY).
void showStars(int64_t done, int64_t total);

}  // namespace qv
