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

}  // namespace qv
