// The conditions editor's correction step: the store's sizes and the
// feasibility of the conditions (engine/store.h), and what changed shown on
// the conditions screen.
#pragma once

#include <cstdint>

namespace qv {

// Node sizes and feasibility for f symbols, length n; corrects X.pc_raet
// and X.fest. With show, updates the conditions screen (language by SP_D)
// and puts the cursor back: the capacity row at (35, 8) when it changed, a
// forced fest at (30, 19), a forced pc_raet at (57, 13) / (64, 13) with
// player field 2. Without show the capacity table is only remembered as
// shown (MERKEZAEHLEFARBEN).
void KORRIGIERE(uint8_t f, uint8_t n, bool repetitions, bool vacant, bool show, bool release);

}  // namespace qv
