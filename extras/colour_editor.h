// The colour scheme editor: background, standard and highlight colours.
#pragma once

#include <cstdint>

namespace qv {

// The colour screen of the main menu. A colour table on the left names the
// keys (digits: background, small letters: standard text colour, capital
// letters: highlight colour); the panel on the right is drawn in the
// colours chosen so far. Both attributes change in place after every
// accepted key; Enter, Esc and Ctrl-C leave with the colours as they are.
// farbschirm false: the monochrome choices (black or light grey
// background, black, light grey or white text).
void TEXTFARBE(bool deutsch, bool farbschirm, uint8_t& normalattr, uint8_t& hervorattr);

}  // namespace qv
