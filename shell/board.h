// The game board: drawn once per game, then updated in place.
#pragma once

namespace qv {

// Clears the screen and draws the board for X, MAX_VERSUCHE and the roles;
// sets X2, puts the cursor at (X2[1], 9) and, when a person guesses, writes
// the dots of the empty first guess.
void ZEICHNE_BRETT();

// The start date and time into rows 17 to 20, from the clock variables.
void SCHREIBE_STARTZEIT();

}  // namespace qv
