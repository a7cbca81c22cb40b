// Reading and writing the conditions record. No error is ever shown: a
// missing or short file leaves the defaults, a failed write leaves the old
// file as it was, and the next write simply tries again.
#include "shell/conditions_file.h"

#include "shell/game_state.h"
#include "shell/names.h"

namespace qv {

TypedFile ALT(sizeof(bedingung));

namespace {
// Boolean bytes of a stored record other than 0 count as true; they are
// kept as 1 so that every reader sees the same value.
void booleansAlsBytes() {
  for (uint8_t* b : {&X.ton, &X.wiederholung, &X.leerzeichen, &X.pc_stellt, &X.pc_raet, &X.fest})
    *b = *b != 0;
}
}  // namespace

void BEDINGUNGENLESEN() {
  ALT.setRecordSize(sizeof(bedingung));
  bool kannLesen = ALT.reset() == 0;
  if (kannLesen && ALT.fileSize() < 1) {
    ALT.close();
    kannLesen = false;
  }
  if (!kannLesen) return;
  if (ALT.read(&X) != 0) INITIALISIERE();
  ALT.close();
  booleansAlsBytes();
}

void BEDINGUNGENSPEICHERN() {
  const uint8_t leerzeichen = X.leerzeichen;
  X.leerzeichen = LEER_WAHL;
  NAMEOK(false);
  X.speicherstufe = SPEICHERWAHL;
  X.normalfarbe = NORMALATTR;
  X.hervorfarbe = HERVORATTR;
  ALT.setRecordSize(sizeof(bedingung));
  if (ALT.rewrite() == 0) {
    ALT.write(&X);
    ALT.close();  // replaces the old file only when everything was written
  }
  X.leerzeichen = leerzeichen;
}

}  // namespace qv
