// The conditions editor's correction step and what it shows.
#include "shell/sizing.h"

#include "engine/store.h"
#include "platform/console.h"
#include "shell/game_state.h"
#include "shell/names.h"

namespace qv {

void KORRIGIERE(uint8_t f, uint8_t n, bool repetitions, bool vacant, bool show, bool release) {
  // Both flags are saved first because the check may change them in X.
  const bool festBefore = X.fest != 0;
  const bool raetBefore = X.pc_raet != 0;
  GROESSEN_PRUEFEN(f, n, repetitions, vacant, release);
  if (show) {
    const int col = WHEREX(), row = WHEREY();
    bool tableChanged = false;
    for (int i = 2; i <= 9; ++i) tableChanged |= (ZAEHLEFARBEN[i] != MERKEZAEHLEFARBEN[i]);
    if (tableChanged) SCHREIBE_STANDARD(35, 8, KAPAZITAET_ZEILE(ZAEHLEFARBEN));
    if (!festBefore && X.fest) SCHREIBE_STANDARD(30, 19, SP_D ? "Ja.  " : "Yes.");
    if (raetBefore && !X.pc_raet) {
      SCHREIBE_STANDARD(SP_D ? 57 : 64, 13, SP_D ? "Nein." : "No. ");
      SCHREIBE_NAME(false, true, false);
    }
    GOTOXY(col, row);
  }
  // Updated without show too, so the next call compares with this table.
  MERKEZAEHLEFARBEN = ZAEHLEFARBEN;
}

}  // namespace qv
