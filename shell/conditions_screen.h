// The conditions screen and its choice menu.
#pragma once

namespace qv {

// Draws the conditions screen; clears WECHSEL0..2.
void BILDSCHIRM();

// Enters the conditions screen (K(false), NAMEOK(false), draw) and runs
// the choice menu. true: a game is to start (WEITER); false: the title page.
bool BEDINGUNGEN();

}  // namespace qv
