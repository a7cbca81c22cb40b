// The default conditions, the start of a game of the computer's and the
// symbol ring: the ring index of a symbol, and each game's tables of its
// arc.
#include "engine/game_types.h"
#include "engine/codebreaker.h"

#include <cstdint>
#include <cstring>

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

bedingung defaultConditions() {
  bedingung c{};
  c.normalfarbe = 31;
  c.hervorfarbe = 30;
  c.zeitlimit = 1;
  c.laenge = 4;
  c.speicherstufe = 8;
  c.reserve = 10;
  c.erstes = '0';
  c.letztes = '9';
  c.ton = 0;
  c.wiederholung = 0;
  c.leerzeichen = 0;
  c.pc_stellt = 1;
  c.pc_raet = 0;
  c.fest = 1;
  std::memset(c.name1.v, ' ', sizeof c.name1.v);
  std::memset(c.name2.v, ' ', sizeof c.name2.v);
  return c;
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
