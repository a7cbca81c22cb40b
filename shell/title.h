// The language page and the title pages.
#pragma once

#include "platform/text_row.h"

namespace qv {

// The language page: sets SPRACHTASTE ('d', 'e' or Esc) and SPRACHE_D.
void WAEHLE_SPRACHE();
// The title page with the operating instructions and the main menu, in
// German or in English; 25 rows from row 1 down, the last without line end.
void TITELD();
void TITELE();

}  // namespace qv
