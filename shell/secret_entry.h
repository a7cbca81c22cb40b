// A person types the secret of a fixed code on the conditions screen.
#pragma once

#include "shell/game_state.h"

namespace qv {

// The secret is typed into the solution field (row 18 from column 46), the
// cursor standing on its first cell and the field showing laenge dots.
// With ZURUECK the field is entered backwards and the last typed position
// is typed again. Repeated symbols are refused unless repetitions are
// allowed; when every symbol of the arc must occur once, the last one is
// filled in. Returns key 3 or 27 on Ctrl-C or Esc, 8 for Backspace on the
// first position, otherwise the last key typed; positions after laenge are
// blanks.
void LESE_LSG(code& secret, char& key);

}  // namespace qv
