// The conditions screen and its choice menu.
#pragma once

namespace qv {

// Draws the conditions screen; clears WECHSEL0..2.
void BILDSCHIRM();

// The yes/no editor for the field at (WXX, WYY): j (also y, Y, J, z, Z),
// n (also N), Enter, Backspace, Esc or Ctrl-C end it and come back in key.
// j and n set the value and, when it changes, write the new word in place
// ("Ja.  " / "Nein.", "Yes." / "No. ").
void JA_NEIN(char& key, bool& value, bool& changed);

// The symbol editor at the cursor: first '*' reads the first symbol of
// the arc (the arc keeps its size and moves with it), any other value (the
// current first symbol, which is refused) reads the last one. Rows 13 to
// 15 follow the change; the key that ended it is in A.
void LESE_ZEICHEN(char first);

// Enters the conditions screen (K(false), NAMEOK(false), draw) and runs
// the choice menu and the conditions editor behind it (for two persons
// with a fixed code it starts in the editor, where the secret is typed).
// true: a game is to start (WEITER); false: the title page.
bool BEDINGUNGEN();

}  // namespace qv
