// Player names: normal form, swap, display on the conditions screen.
#pragma once

#include "shell/game_state.h"

namespace qv {

void CLEAR_NAME(namensfeld& name);
// CLEAR_NAME on both names; with swap, positions 1..31 are exchanged.
void NAMEOK(bool swap);
// NAMEOK(swap), then name1 at (38, 23) when first, name2 at (38, 24) when second.
void SCHREIBE_NAME(bool first, bool second, bool swap);
// "*** Der Computer ***           " / "*** The computer ***           " (by SP_D).
void SCHREIBE_PC(bool first, bool second);

// The name editor for player nr (1 or 2) in row 22 + nr from column 38:
// typing with automatic capitals and abbreviation periods, then the
// confirmation at (76, 22 + nr). key: 'j' accepted, 8 back to the previous
// field (Backspace on the first position, Esc at the confirmation), 2
// Ctrl-C while typing, 27 Ctrl-C at the confirmation.
void LESE_NAMEN(uint8_t nr, namensfeld& name, char& key);

}  // namespace qv
