// Shared set-up for the shell tests that play on the game on the board:
// its conditions and symbol ring, as the program's defaults give them.
#pragma once

#include <string>

#include "shell/game_state.h"

namespace qv::shelltest {

// Defaults, then the arc first..last, the code length and repetitions;
// symbol tables and MAXFARBE follow.
inline void useConditions(char first, char last, int length, bool repetitions) {
  INITIALISIERE();
  X.erstes = first;
  X.letztes = last;
  X.laenge = static_cast<uint8_t>(length);
  X.wiederholung = repetitions;
  FARBTABELLEN();
  MAXFARBE = NRFUNKTION(last);
}

// A code from its characters, blanks after them.
inline code codeOf(const std::string& s) {
  code c;
  for (int i = 1; i <= 9; ++i) c[i] = i <= static_cast<int>(s.size()) ? s[i - 1] : ' ';
  return c;
}

}  // namespace qv::shelltest
