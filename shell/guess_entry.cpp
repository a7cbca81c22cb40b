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

// The proposal as typed so far: a symbol or an empty place per position,
// and the position the cursor is on.
struct proposal_field {
  int length;
  Arr<char, 1, 9> signs;
  Arr<bool, 1, 9> empty;
  int pos = 1;
  int open;  // empty positions

  explicit proposal_field(int n) : length(n), open(n) {
    for (int i = 1; i <= 9; ++i) {
      signs[i] = ' ';
      empty[i] = i <= n;
    }
  }

  void put(char c) {
    if (empty[pos]) --open;
    empty[pos] = false;
    signs[pos] = c;
  }

  void clear() {
    if (!empty[pos]) ++open;
    empty[pos] = true;
    signs[pos] = ' ';
  }

  // Left of the first position is the last, right of the last the first.
  void wrap() {
    if (pos == 0) pos = length;
    if (pos == length + 1) pos = 1;
  }
};

// A symbol typed at the cursor, shown and taken.
void type_sign(proposal_field& field, char c) {
  WRITE(c);
  field.put(c);
}

// The cursor's position emptied, shown as a dot.
void empty_place(proposal_field& field) {
  WRITE('.');
  field.clear();
}

// One key of the field other than Esc and Ctrl-C: the cursor moves, a
// position is emptied, or a symbol of the arc (or the vacant sign, where
// it is allowed) is typed.
void edit(proposal_field& field, char key) {
  switch (key) {
    case LINKS:
      --field.pos;
      break;
    case RECHTS:
    case KEY_ENTER:
      ++field.pos;
      break;
    case KEY_BS:
      empty_place(field);
      --field.pos;
      break;
    case LEEREN_RECHTS:
    case 127:
      empty_place(field);
      ++field.pos;
      break;
    case ' ':
    case '*':
    case '+':
    case '~':
      if (X.leerzeichen) {
        type_sign(field, '*');
        ++field.pos;
      }
      break;
    default:
      if (auf_dem_bogen(key)) {
        type_sign(field, key);
        ++field.pos;
      }
      break;
  }
  field.wrap();
}

// The complete proposal gets its answer; against a fixed secret P and Z
// are written here.
void answer(int half, code& proposal, uint8_t& P, uint8_t& Z, char& key) {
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
  if (P == X.laenge) gameClock().running = false;
}

}  // namespace

void LESE_CODE(int half, code& proposal, uint8_t& P, uint8_t& Z, char& key) {
  const int n = X.laenge;
  if (NUMMER > 1) {
    WRITE(std::string(n, '.'));
    GOTOXY(WX, WY);
  }
  proposal_field field(n);
  gameClock().guessingOnTurn = true;
  while (field.open > 0) {
    key = taste();
    if (key >= 'A' && key <= 'Z') key = static_cast<char>(key - 'A' + 'a');
    if (key == KEY_CTRL_C || key == KEY_ESC) {
      gameClock().guessingOnTurn = false;
      abandonTurn(key);
      return;
    }
    edit(field, key);
    GOTOXY(WX - 1 + field.pos, WY);
  }
  gameClock().guessingOnTurn = false;
  for (int i = 1; i <= 9; ++i) proposal[i] = i <= n ? field.signs[i] : ' ';
  answer(half, proposal, P, Z, key);
}

}  // namespace qv
