// The game driver: fixes the conditions of a game and saves them, draws
// the board and the secret, starts the clock, runs the trials (the first
// 30 in the two halves of the table, then the table as a ring of the last
// 30), writes the result and asks for a new game.
#include "shell/driver.h"

#include <cstdio>
#include <string>

#include "engine/answer_order.h"
#include "shell/clock.h"
#include "shell/guess_entry.h"
#include "shell/current_game.h"
#include "engine/search.h"
#include "engine/scoring.h"
#include "engine/store.h"
#include "shell/sizing.h"
#include "engine/trial_table.h"
#include "platform/console.h"
#include "shell/board.h"
#include "shell/computer_turn.h"
#include "shell/conditions_file.h"
#include "shell/typed_answer.h"
#include "shell/variable_answer.h"
#include "shell/game_state.h"

namespace qv {

namespace {

void setze_feld(uint8_t col, uint8_t row) {
  WX = col;
  WY = row;
}

// A trial number right-aligned in three columns; with zeros instead of
// blanks once the running number has passed 999.
std::string nummernfeld(int number, bool nullen) {
  char buf[8];
  std::snprintf(buf, sizeof buf, nullen ? "%03d" : "%3d", number % 1000);
  return buf;
}

// Set-up of the computer's engine with repetitions switched off for the
// call in the case the driver names (length 6 over 6, 27, 31 or 36 symbols
// with the computer as encoder).
void mit_merke_wdhg(bool sonderfall, void (*init)(bool&)) {
  MERKE_WDHG = X.wiederholung;
  const vorbereitung_wdhg vorbereitung;  // a save meanwhile stores MERKE_WDHG
  if (sonderfall && X.pc_stellt && X.laenge == 6 &&
      (MAXFARBE == 6 || MAXFARBE == 27 || MAXFARBE == 31 || MAXFARBE == 36))
    X.wiederholung = 0;
  init(INIT_OK);
  X.wiederholung = MERKE_WDHG;
}

// The trial table as a ring: the oldest of the last 30 trials at the top
// of the left half, the newest (entry L) in the last row of the right half,
// which is left for the trial about to be made.
void tabelle_neu() {
  const bool nullen = NUMMER > 999;
  for (int h = 1; h <= 2; ++h) {
    for (int i = 1; i <= 15; ++i) {
      const versuch& v = V30[((h - 1) * 15 + i + L - 1) % 30 + 1];
      const int row = 8 + i;
      GOTOXY(X1[h], row);
      WRITE(nummernfeld(v.number, nullen));
      if (h == 2 && i == 15) continue;
      GOTOXY(X2[h], row);
      WRITE(std::string_view(&v.code_[1], X.laenge));
      GOTOXY(X3[h], row);
      WRITE_INT(v.P);
      GOTOXY(X4[h], row);
      WRITE_INT(v.Z);
    }
  }
}

// One trial on the entry v, in half h of the table; false when the game
// was abandoned.
bool versuch_machen(int h, versuch& v) {
  GOTOXY(WX, WY);
  if (X.pc_raet)
    RATE_CODE(v.code_, v.P, v.Z, A);
  else
    LESE_CODE(h, v.code_, v.P, v.Z, A);
  return A != KEY_CTRL_C && A != KEY_ESC;
}

}  // namespace

void resetForNewGame() {
  // The computer guesses with the vacant sign only on an arc of two
  // symbols and a code of at least four positions.
  if (X.pc_raet && (MAXFARBE > 2 || X.laenge < 4)) X.leerzeichen = 0;
  LEERZEICHEN = X.leerzeichen;
  startGame();
  ALLESTERNEDRUCKEN = true;
  forget_filled_values();
  NUMMER = 0;
  UNTERBR = 0;
}

namespace {

// 1: the conditions of the game, corrected and saved.
void settleTheConditions() {
  TEXTATTR = NORMALATTR;
  CLRSCR();
  MAXFARBE = NRFUNKTION(X.letztes);
  KORRIGIERE(MAXFARBE, X.laenge, X.wiederholung, X.leerzeichen, false, true);
  LEER_WAHL = X.leerzeichen;
  BEDINGUNGENSPEICHERN();
}

// 6 to 12: the board, the secret the computer draws, the clock started,
// the cursor in the first code field.
void setUpTheBoard() {
  ZEICHNE_BRETT();
  PL_0 = X.laenge < MAXFARBE ? X.laenge : MAXFARBE;
  if (X.pc_stellt && X.fest) LOESUNG_ZIEHEN();
  gameClock().guessingOnTurn = X.pc_raet;
  gameClock().guessingOnTurnBefore = gameClock().guessingOnTurn;
  UHR_STARTEN();
  SCHREIBE_STARTZEIT();
  setze_feld(static_cast<uint8_t>(X2[1]), 9);
  gameClock().running = true;
  GOTOXY(WX, 9);
}

// 13: the engine's preparation, the variable code against a person or the
// computer's guessing. false: Esc or no memory.
bool prepareTheEngine() {
  if (!X.fest && !X.pc_raet) {
    // A person guesses against a variable code.
    mit_merke_wdhg(true, INIT_NICHT_FEST);
    if (!INIT_OK) return false;
  }
  if (X.pc_raet) {
    mit_merke_wdhg(!X.fest, INIT_RATEN);
    INITFELD();
    if (!INIT_OK) return false;
  }
  if (X.fest && (X.pc_stellt || !X.pc_raet)) ZAEHLE_LOESUNGSFARBEN(LOESUNG, LOESUNGSFARBEN);
  return true;
}

void spielbeginn() {
  settleTheConditions();
  // 2, 3, and the resets of 5, 9 and 13
  resetForNewGame();
  UHR_VORBEREITEN();
  // 4
  MAX_VERSUCHE = WIEVIELE(X.laenge, MAXFARBE, X.wiederholung, X.leerzeichen);
  ABBRUCH = false;
  // 5: two persons keep the secret typed on the conditions screen
  const bool zwei_personen_fest = X.fest && !X.pc_stellt && !X.pc_raet;
  for (int i = zwei_personen_fest ? X.laenge + 1 : 1; i <= 9; ++i) LOESUNG[i] = ' ';
  setUpTheBoard();
  if (!prepareTheEngine()) {
    ABBRUCH = true;
    return;
  }
  // 14: a person is about to guess
  if (X.ton && !X.pc_raet) {
    SOUND(TON_HZ);
    DELAY(TON_MS);
    NOSOUND();
  }
  // 15
  GOTOXY(X2[1], 9);
}

// The trials until one is solved; false when the game was abandoned.
bool spielen() {
  // The first 30 trials fill the two halves of the table.
  bool geloest = false;
  for (int h = 1; h <= 2 && !geloest; ++h) {
    for (int i = 1; i <= 15 && !geloest; ++i) {
      F6_GEDR = false;
      ++NUMMER;
      versuch& v = V30[NUMMER];
      v.number = static_cast<int16_t>(NUMMER);
      K = static_cast<uint8_t>(8 + i);
      GOTOXY(X1[h], K);
      WRITE(nummernfeld(NUMMER, false));
      setze_feld(static_cast<uint8_t>(X2[h]), K);
      if (NUMMER == 2) {
        GOTOXY(32, 5);
        WRITE(std::string(11, ' '));
      }
      if (!versuch_machen(h, v)) return false;
      geloest = v.P == X.laenge;
    }
  }
  // Also after a solution in the first phase: no ring entry yet, and the
  // game does not go on. From the 31st trial on the table is a ring of
  // the last 30.
  L = 0;
  WEITER = V30[NUMMER].P < X.laenge;
  while (WEITER) {
    F6_GEDR = false;
    NUMMER = nextTrialNumber(NUMMER);
    L = static_cast<uint8_t>(L % 30 + 1);
    versuch& v = V30[L];
    v.number = static_cast<int16_t>(NUMMER % 1000);
    tabelle_neu();
    GOTOXY(X2[2], 23);
    WRITE(std::string(X.laenge, X.pc_raet ? ' ' : '.'));
    GOTOXY(76, 23);
    WRITE(" │ "_cp);
    K = 23;
    setze_feld(static_cast<uint8_t>(X2[2]), 23);
    if (!versuch_machen(2, v)) return false;
    WEITER = v.P < X.laenge;
  }
  return true;
}

// Row 25 with the result; then the question for a new game.
bool spielende() {
  const bool d = SP_D;
  X.leerzeichen = LEER_WAHL;
  // The result template; a variable code writes it itself once its list
  // is built, so it is missing when the building stopped.
  if (X.pc_raet || (!X.fest && !INIT_OK)) {
    GOTOXY(1, 25);
    WRITE(d ? "Lösung: "_cp : "Answer: ");
    GOTOXY(24, 25);
    WRITE(d ? "Benötigte Versuche: "_cp : "        Trials made:");
    GOTOXY(57, 25);
    WRITE(d ? "Neues Spiel? Ja.       " : "   New game? Yes.      ");
    GOTOXY(9, 25);
    WRITE(std::string(15, ' '));
    GOTOXY(44, 25);
    WRITE(std::string(13, ' '));
  }
  GOTOXY(3, 19);
  WRITE(d ? "Spielende " : "Game end ");
  if (LOESUNG[1] != ' ') {
    GOTOXY(10, 25);
    WRITE(std::string_view(&LOESUNG[1], X.laenge));
  }
  if (!ABBRUCH) {
    GOTOXY(45, 25);
    WRITE_INT(NUMMER);
  }
  GOTOXY(70, 25);
  NAMEN_UEBERSPRINGEN = true;
  SCHREIBE_ZEIT();
  gameClock().running = false;

  for (;;) {
    const char key = READKEY();
    A = key;
    switch (JA_NEIN_TASTE(key)) {
      case KEY_EXT:
        READKEY();
        break;
      case KEY_CTRL_C:
      case KEY_ESC:
      case 'n':
        return false;
      case KEY_ENTER:
      case 'j':
        return true;
      default:
        break;
    }
  }
}

}  // namespace

void LOESUNG_ZIEHEN() {
  const int n = X.laenge;
  const int f = MAXFARBE;
  if (X.wiederholung && (n > f || n == 2 || RANDOM(2) == 0)) {
    for (int i = 1; i <= n; ++i) LOESUNG[i] = FARBARRAY[static_cast<int>(RANDOM(f)) + 1];
  } else {
    // Without repetition: each position takes one of the symbols not yet used.
    Arr<uint8_t, 1, 36> liste;
    for (int j = 1; j <= f; ++j) liste[j] = static_cast<uint8_t>(j);
    for (int i = 1; i <= n; ++i) {
      const int rest = f - i + 1;
      const int j = static_cast<int>(RANDOM(rest)) + 1;
      LOESUNG[i] = FARBARRAY[liste[j]];
      for (int k = j; k < rest; ++k) liste[k] = liste[k + 1];
    }
  }
  for (int i = n + 1; i <= 9; ++i) LOESUNG[i] = ' ';
}

int32_t nextTrialNumber(int32_t n) { return n == 2147483647 ? 2147482648 : n + 1; }

bool SPIEL() {
  spielbeginn();
  if (!ABBRUCH) {
    if (!spielen()) ABBRUCH = true;
  }
  return spielende();
}

}  // namespace qv
