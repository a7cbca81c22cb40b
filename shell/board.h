// The game board: drawn once per game, then updated in place.
#pragma once

namespace qv {

// Clears the screen and draws the board for X, MAX_VERSUCHE and the roles,
// in the standard attribute and the language SPRACHE_D; sets X2, puts the
// cursor at (X2[1], 9) and, when a person guesses, writes the dots of the
// empty first guess there (the cursor stays on the first dot).
void ZEICHNE_BRETT();

// The start date and time into rows 17 and 18 and the same as the current
// date and time into rows 19 and 20, from the game clock's date and reading
// (JAHR, MONAT, TAG, WOTAG, STD_MOD24, MIN, SEK). The cursor stays where it was.
void SCHREIBE_STARTZEIT();

// Builds both processor lines CPU_ZEILE[0] (German) and [1] (English) of
// board row 10. ZEICHNE_BRETT calls it when the line it needs is empty.
void CPU_ZEILE_BAUEN();

}  // namespace qv
