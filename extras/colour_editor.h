// The colour scheme editor: background, standard and highlight colours.
#pragma once

#include <cstdint>

namespace qv {

void TEXTFARBE(bool deutsch, bool farbschirm, uint8_t& normalattr, uint8_t& hervorattr);

}  // namespace qv
