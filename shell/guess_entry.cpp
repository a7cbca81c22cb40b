// A person's proposal, typed key by key into the code field of the board
// with free movement inside the field; it is taken the moment no position
// is empty, and answered at once.
#include "shell/guess_entry.h"

#include <string>

#include "shell/clock.h"
#include "shell/runner.h"
#include "shell/current_game.h"
#include "engine/scoring.h"
#include "engine/store.h"
#include "shell/typed_answer.h"
#include "shell/variable_answer.h"
#include "platform/console.h"

namespace qv {

namespace {

// Keys after the mapping of the extended codes.
constexpr char LINKS = 5;
constexpr char RECHTS = 6;
constexpr char NICHTS = 2;
constexpr char LEEREN_RECHTS = 44;  // ',' and Del: empty, then right

char erweitert(unsigned char second) {
  switch (second) {
    case 6:
    case 7:
    case 83:   // Del
    case 163:  // Alt-Del
      return LEEREN_RECHTS;
    case 75:   // Left
    case 115:  // Ctrl-Left
    case 155:  // Alt-Left
      return LINKS;
    case 77:   // Right
    case 116:  // Ctrl-Right
    case 157:  // Alt-Right
      return RECHTS;
    default:
      return NICHTS;
  }
}

// Waits for a key with the clock running, then reads it. A digit that the
// person who answers typed for a value the program filled in is not taken
// as a symbol of the next proposal.
char taste() {
  char key = WARTE_AUF_TASTE();
  while (confirms_filled_value(key)) key = WARTE_AUF_TASTE();
  if (key == KEY_EXT) key = erweitert(static_cast<unsigned char>(READKEY()));
  return key;
}

bool auf_dem_bogen(char c) {
  return ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) && NRARRAY[c] <= MAXFARBE;
}

}  // namespace

void LESE_CODE(int half, code& proposal, uint8_t& P, uint8_t& Z, char& key) {
  const int n = X.laenge;
  if (NUMMER > 1) {
    WRITE(std::string(n, '.'));
    GOTOXY(WX, WY);
  }
  Arr<char, 1, 9> zeichen;
  Arr<bool, 1, 9> leer;
  for (int i = 1; i <= 9; ++i) {
    zeichen[i] = ' ';
    leer[i] = i <= n;
  }
  int pos = 1;
  int offen = n;  // empty positions
  gameClock().guessingOnTurn = true;

  auto setzen = [&](char c) {
    WRITE(c);
    if (leer[pos]) --offen;
    leer[pos] = false;
    zeichen[pos] = c;
  };
  auto leeren = [&] {
    WRITE('.');
    if (!leer[pos]) ++offen;
    leer[pos] = true;
    zeichen[pos] = ' ';
  };

  while (offen > 0) {
    key = taste();
    if (key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
    switch (key) {
      case KEY_CTRL_C:
      case KEY_ESC:
        gameClock().guessingOnTurn = false;
        abandonTurn(key);
        return;
      case LINKS:
        --pos;
        break;
      case RECHTS:
      case KEY_ENTER:
        ++pos;
        break;
      case KEY_BS:
        leeren();
        --pos;
        break;
      case LEEREN_RECHTS:
      case 127:
        leeren();
        ++pos;
        break;
      case ' ':
      case '*':
      case '+':
      case '~':
        if (X.leerzeichen) {
          setzen('*');
          ++pos;
        }
        break;
      default:
        if (auf_dem_bogen(key)) {
          setzen(key);
          ++pos;
        }
        break;
    }
    if (pos == 0) pos = n;
    if (pos == n + 1) pos = 1;
    GOTOXY(WX - 1 + pos, WY);
  }

  gameClock().guessingOnTurn = false;
  for (int i = 1; i <= 9; ++i) proposal[i] = i <= n ? zeichen[i] : ' ';
  GOTOXY(X3[half], K);
  if (!X.fest) {
    // The variable code (or the person who set the riddle) answers; it
    // writes P and Z itself and ends the game on a hit.
    ANTWORT_NICHT_FEST(proposal, X3[half], X4[half], K, P, Z, key);
    return;
  }
  BEWERTE_LOESUNG(proposal, P, Z);
  WRITE_INT(P);
  GOTOXY(X4[half], K);
  WRITE_INT(Z);
  if (P == n) gameClock().running = false;
}

}  // namespace qv
