// The language page and the title pages.
#pragma once

namespace qv {

void WAEHLE_SPRACHE();
void TITELD();
void TITELE();

}  // namespace qv
