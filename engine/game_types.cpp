// The game as the engine reads it: the conditions in force, the secret,
// the symbol ring and its tables, and the per-game flags of the computer's
// play.
#include "engine/game_types.h"

#include <cstdint>

#include "engine/answer_order.h"
#include "engine/search.h"
#include "engine/store.h"

namespace qv {

bedingung X;
code LOESUNG;
uint8_t MAXFARBE = 10;
Arr<char, 0, 36> FARBARRAY;
Arr<uint8_t, '0', 'z'> NRARRAY;
bool KENNEALLEFARBEN = false;
bool MERKE_WDHG = false;
farbfeld LOESUNGSFARBEN;
farbfeld GESPIELT;
bool FEHLZ_BENUTZT = false, ALLE_F_LOESCHEN = false;
bool KANN_RATEN = true, KANN_MOGELN = true;
int32_t MEMAVAIL = 0;
int64_t OBERGRENZE = INT64_MAX;
bool AEQUI_KLASSE = true;
uint8_t FEHLZEICHEN = 0;

void startGame() {
  FEHLZ_BENUTZT = ALLE_F_LOESCHEN = X.leerzeichen;
  KENNEALLEFARBEN = !X.wiederholung && X.laenge == MAXFARBE;
  REIHENFOLGE();
  for (int s = 1; s <= 36; ++s) GESPIELT[s] = 0;
  AEQUI_KLASSE = true;
  FEHLZEICHEN = 0;
  ZAEHLE_VORH_FARBE = 0;
  AKTUELL_CODE = nullptr;
  NEUER_KANDIDAT = true;
}

int ringIndex(char s) {
  if (s >= '0' && s <= '9') return s - '0';
  return s - 'a' + 10;
}

bool isSymbol(char s) { return (s >= '0' && s <= '9') || (s >= 'a' && s <= 'z'); }

uint8_t NRFUNKTION(char s) {
  return static_cast<uint8_t>((ringIndex(s) - ringIndex(X.erstes) + 36) % 36 + 1);
}

char FARBFUNKTION(uint8_t n) {
  if (n == 0) return '*';
  int r = (ringIndex(X.erstes) + n - 1) % 36;
  return static_cast<char>(r < 10 ? '0' + r : 'a' + r - 10);
}

void FARBTABELLEN() {
  FARBARRAY[0] = '*';
  for (int n = 1; n <= 36; ++n) FARBARRAY[n] = FARBFUNKTION(static_cast<uint8_t>(n));
  for (int c = '0'; c <= 'z'; ++c)
    NRARRAY[c] = isSymbol(static_cast<char>(c)) ? NRFUNKTION(static_cast<char>(c)) : 255;
}

}  // namespace qv
