// The secret entry: a person who sets a fixed riddle for another person
// types it key by key.
#include "shell/secret_entry.h"

#include "platform/console.h"

namespace qv {

namespace {

constexpr int ZEILE = 18;  // the solution field of the conditions screen
constexpr int SPALTE = 46;

bool im_bogen(char c) { return isSymbol(c) && NRARRAY[c] <= MAXFARBE; }

}  // namespace

void LESE_LSG(code& secret, char& key) {
  const int n = X.laenge;
  // Without repetitions on an arc exactly as long as the code, the last
  // symbol follows from the others.
  const bool erzwungen = n == MAXFARBE && !X.wiederholung;
  const int m = erzwungen ? n - 1 : n;

  int pos = 1;
  if (ZURUECK) {
    GOTOXY(SPALTE - 1 + m, ZEILE);
    WRITE(erzwungen ? "..\b\b" : ".\b");
    pos = m;
  }

  while (pos <= m) {
    GOTOXY(SPALTE - 1 + pos, ZEILE);
    char c = READKEY();
    key = c;
    if (c == KEY_CTRL_C || c == KEY_ESC) return;
    if (c == KEY_EXT) {
      READKEY();
      continue;
    }
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (im_bogen(c)) {
      bool frei = true;
      if (!X.wiederholung)
        for (int i = 1; i < pos; ++i) frei = frei && secret[i] != c;
      if (frei) {
        key = c;
        secret[pos] = c;
        WRITE(c);
        ++pos;
      }
    } else if (c == KEY_BS) {
      if (pos == 1) return;
      WRITE("\b.\b");
      --pos;
    }
  }

  if (erzwungen) {
    // The first symbol of the arc that the typed positions do not hold:
    // try the arc in order, starting again whenever a position has it.
    int kandidat = 1;
    for (int i = 1; i < n && kandidat < MAXFARBE; ++i) {
      if (secret[i] == FARBARRAY[kandidat]) {
        ++kandidat;
        i = 0;
      }
    }
    secret[n] = FARBARRAY[kandidat];
    GOTOXY(SPALTE - 1 + n, ZEILE);
    WRITE(secret[n]);
  }
  for (int i = n + 1; i <= 9; ++i) secret[i] = ' ';
}

}  // namespace qv
