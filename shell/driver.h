// One game, from the choice "1" on the conditions screen to the answer to
// "Neues Spiel?".
#pragma once

namespace qv {

// true: a new game (back to the conditions screen); false: the title page.
bool SPIEL();

}  // namespace qv
