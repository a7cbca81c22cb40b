// The secret entry: a person who sets a fixed riddle for another person
// types it key by key.
#include "shell/secret_entry.h"

#include "platform/console.h"

namespace qv {

namespace {

constexpr int ZEILE = 18;  // the solution field of the conditions screen
constexpr int SPALTE = 46;

bool im_bogen(char c) { return isSymbol(c) && NRARRAY[c] <= MAXFARBE; }

// Whether c may go to position pos: with repetitions always, else when no
// position before it holds c.
bool free_for(const code& secret, int pos, char c) {
  bool frei = true;
  if (!X.wiederholung)
    for (int i = 1; i < pos; ++i) frei = frei && secret[i] != c;
  return frei;
}

// Positions pos .. m typed key by key; false when the entry was left by
// Esc, Ctrl-C or Backspace on the first position (the key is in key).
bool type_positions(code& secret, int pos, int m, char& key) {
  while (pos <= m) {
    GOTOXY(SPALTE - 1 + pos, ZEILE);
    char c = READKEY();
    key = c;
    if (c == KEY_CTRL_C || c == KEY_ESC) return false;
    if (c == KEY_EXT) {
      READKEY();
      continue;
    }
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (im_bogen(c)) {
      if (free_for(secret, pos, c)) {
        key = c;
        secret[pos] = c;
        WRITE(c);
        ++pos;
      }
    } else if (c == KEY_BS) {
      if (pos == 1) return false;
      WRITE("\b.\b");
      --pos;
    }
  }
  return true;
}

// The first symbol of the arc that positions 1 .. n - 1 do not hold: the
// arc tried in order, starting again whenever a position has it.
char last_symbol(const code& secret, int n) {
  int kandidat = 1;
  for (int i = 1; i < n && kandidat < MAXFARBE; ++i) {
    if (secret[i] == FARBARRAY[kandidat]) {
      ++kandidat;
      i = 0;
    }
  }
  return FARBARRAY[kandidat];
}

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
  if (!type_positions(secret, pos, m, key)) return;

  if (erzwungen) {
    secret[n] = last_symbol(secret, n);
    GOTOXY(SPALTE - 1 + n, ZEILE);
    WRITE(secret[n]);
  }
  for (int i = n + 1; i <= 9; ++i) secret[i] = ' ';
}

}  // namespace qv
