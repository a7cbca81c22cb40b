// The start of a game of the computer's and the symbol ring: the ring
// index of a symbol, and each game's tables of its arc.
#include "engine/game_types.h"
#include "engine/codebreaker.h"

#include <cstdint>

#include "engine/answer_order.h"
#include "engine/search.h"
#include "engine/store.h"

namespace qv {

void Codebreaker::startGame() {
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

uint8_t Codebreaker::NRFUNKTION(char s) const {
  return static_cast<uint8_t>((ringIndex(s) - ringIndex(X.erstes) + 36) % 36 + 1);
}

char Codebreaker::FARBFUNKTION(uint8_t n) const {
  if (n == 0) return '*';
  int r = (ringIndex(X.erstes) + n - 1) % 36;
  return static_cast<char>(r < 10 ? '0' + r : 'a' + r - 10);
}

void Codebreaker::FARBTABELLEN() {
  FARBARRAY[0] = '*';
  for (int n = 1; n <= 36; ++n) FARBARRAY[n] = FARBFUNKTION(static_cast<uint8_t>(n));
  for (int c = '0'; c <= 'z'; ++c)
    NRARRAY[c] = isSymbol(static_cast<char>(c)) ? NRFUNKTION(static_cast<char>(c)) : 255;
}

}  // namespace qv
