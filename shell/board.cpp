#include "shell/board.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "shell/clock.h"
#include "shell/current_game.h"
#include "engine/opening.h"
#include "engine/trial_table.h"
#include "platform/console.h"
#include "shell/game_state.h"

namespace qv {

namespace {

constexpr std::size_t ROW_WIDTH = 79;
constexpr std::size_t LEFT_PANEL = 38;  // columns 1..38, before the trial table

// The empty part of a trial row, columns 39..79.
constexpr std::string_view TRIAL_PART = "║█║   │         │ │ ║█║   │         │ │ ║"_cp;
constexpr std::string_view PANEL_RULE =
    "╠═════════════════════════════════════╣█║   │         │ │ ║█║   │         │ │ ║"_cp;

// Row 2: one line about the game per language, 77 characters.
constexpr std::string_view ABOUT_D =
    "            Quorvandelmist - das Spiel vom Knacken geheimer Codes            "_cp;
constexpr std::string_view ABOUT_E =
    "             Quorvandelmist - the game of cracking secret codes              "_cp;
static_assert(ABOUT_D.size() == 77 && ABOUT_E.size() == 77);
// Instead, when a person types the answers: a value the program can tell
// already is filled in, and typed all the same it does no harm.
constexpr std::string_view FILLED_D =
    "  Steht P oder Z schon fest, wird es eingetragen; Mittippen schadet nicht.   "_cp;
constexpr std::string_view FILLED_E =
    "    A P or S that is forced is filled in; typing it anyway does no harm.     "_cp;
static_assert(FILLED_D.size() == 77 && FILLED_E.size() == 77);

// Only lengthens: a text already wider than width comes back uncut and would push the frame to the
// right.
std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// A number field of three characters: the digits, then the blanks that
// complete them (returned separately, the board places them apart).
std::string digitsOf(int value) { return std::to_string(value); }
// 7 gives two blanks, 12 one, 100 none. The min() keeps the unsigned subtraction from wrapping
// when a number has more than three characters.
std::string padOf(int value) { return blanks(3 - std::min<std::size_t>(3, digitsOf(value).size())); }

// "║ " + the name up to its last non-blank position + "." + blanks, 38 wide.
std::string nameLine(const namensfeld& name) {
  // The name is read from index 1 to 31. Blanks inside it stay, those at its end go, and an
  // all-blank name leaves just the full stop. The longest line is 2 + 31 + 1 = 34, so it fits the
  // panel.
  int last = 0;
  for (int i = 1; i <= 31; ++i)
    if (name[i] != ' ') last = i;
  std::string s(std::string("║ "_cp));
  for (int i = 1; i <= last; ++i) s += name[i];
  s += '.';
  return padded(std::move(s), LEFT_PANEL);
}

// The worst case is a bound, not an exact count: against a fixed code, and
// where the computer's random draws make its count against its own
// variable code vary.
bool worstCaseIsABound() {
  return (X.fest && MAXFARBE > 1) || !WIEVIELE_GENAU(X.laenge, MAXFARBE, X.wiederholung, X.leerzeichen);
}

std::string row4() {
  std::string left(std::string("║ "_cp));
  for (int n = 1; n <= MAXFARBE; ++n) left += FARBARRAY[n];
  left = padded(std::move(left), 43);
  const int mv = MAX_VERSUCHE;
  std::string right;
  if (mv == 0) {
    right = std::string("║"_cp) + blanks(34) + std::string("║"_cp);
  } else if (SPRACHE_D) {
    if (worstCaseIsABound())
      right = std::string("║   Der Code kann mit maximal "_cp) + digitsOf(mv) + "  " + padOf(mv) +
              std::string("║"_cp);
    else
      right = std::string("║   Der Code kann mit genau "_cp) + digitsOf(mv) + "    " + padOf(mv) +
              std::string("║"_cp);
  } else {
    right = std::string("║ It is possible to crack the code ║"_cp);
  }
  return left + right;
}

std::string row5() {
  std::string left(std::string("║ "_cp));
  left += digitsOf(X.laenge);
  if (SPRACHE_D)
    left += X.wiederholung ? " Zeichen mit Wiederholung " : " Zeichen ohne Wiederholung";
  else
    left += X.wiederholung ? " signs with repetition    " : " signs without repetition ";
  left += padOf(X.laenge);
  // The opening pattern hint, columns 32..43.
  std::string hint = INIT_MUSTER(X.laenge, MAXFARBE, X.wiederholung, LEER_WAHL, FARBARRAY);
  hint.resize(12, ' ');
  left += hint;
  const int mv = MAX_VERSUCHE;
  std::string right;
  if (mv == 0)
    right = std::string("║"_cp) + blanks(34) + std::string("║"_cp);
  else if (SPRACHE_D)
    right = std::string("║   Versuchen geknackt werden.     ║"_cp);
  else if (worstCaseIsABound())
    right = std::string("║ with "_cp) + digitsOf(mv) + " trials or less." + blanks(9) + padOf(mv) +
            std::string("║"_cp);
  else
    right = std::string("║ with "_cp) + digitsOf(mv) + " trials." + blanks(17) + padOf(mv) +
            std::string("║"_cp);
  return left + right;
}

// In English the yes or no of LEER_WAHL already falls in this row, in German only in row8(), so
// the German text here is the same for both.
std::string row7() {
  if (SPRACHE_D)
    return std::string(
        "║ Das Leerzeichen \" \"/\"*\" darf zum    ║█║Nr.│  Code   │P│Z║█║Nr.│  Code   │P│Z║"_cp);
  if (LEER_WAHL)
    return std::string(
        "║ The vacant sign ' '/'*' may be used ║█║No.│  Code   │P│S║█║No.│  Code   │P│S║"_cp);
  return std::string(
      "║ The vacant sign ' '/'*' cannot be   ║█║No.│  Code   │P│S║█║No.│  Code   │P│S║"_cp);
}

std::string row8() {
  std::string_view left;
  if (SPRACHE_D)
    left = LEER_WAHL ? "║ Raten zuhilfegenommen werden.       "_cp
                     : "║ Raten nicht zuhilfegenommen werden. "_cp;
  else
    left = LEER_WAHL ? "║ for guessing.                       "_cp
                     : "║ used for guessing.                  "_cp;
  return std::string(left) + std::string("║█║───┼─────────┼─┼─║█║───┼─────────┼─┼─║"_cp);
}

// The first row of the trial table, and the only one drawn with a trial number, 1, already in
// place.
std::string row9() {
  std::string_view text;
  if (SPRACHE_D)
    text = X.fest ? " Der zu ratende Code ist fest.       " : " Der zu ratende Code ist nicht fest. ";
  else
    text = X.fest ? " The answercode is fixed.            " : " The answercode is not fixed.        ";
  return std::string("║"_cp) + std::string(text) +
         std::string("║█║  1│         │ │ ║█║   │         │ │ ║"_cp);
}

// Rows 12/13 (who devised the riddle) or 14/15 (who solves it).
void rolePanels(bool computer, const namensfeld& name, bool riddle, std::string& first,
                std::string& second) {
  // The German sentence about the computer fits in one row and leaves the second empty; the
  // English one breaks, so its second row holds either "the computer." or the name.
  const std::string empty = std::string("║"_cp) + blanks(37);
  if (SPRACHE_D) {
    if (computer) {
      first = riddle ? "║ Das Rätsel stammt vom Computer.     "_cp : "║ Die Lösung stammt vom Computer.     "_cp;
      second = empty;
    } else {
      first = riddle ? "║ Das Rätsel stammt von               "_cp : "║ Die Lösung stammt von               "_cp;
      second = nameLine(name);
    }
  } else {
    first = riddle ? "║ The riddle comes from               "_cp : "║ The solution comes from             "_cp;
    second = computer ? std::string("║ the computer.                       "_cp) : nameLine(name);
  }
}

// The text must be exactly 37 characters, as it is neither filled up nor cut: 1 + 37 + 41 for the
// trial part gives 79.
std::string panelRow(std::string_view text) {
  return std::string("║"_cp) + std::string(text) + std::string(TRIAL_PART);
}

// pc_raet is tested first, so fest matters only when the computer is not guessing. The two time
// rows are written out at full width; the answer row is filled up to it.
std::string row25() {
  if (X.pc_raet)
    return std::string(SPRACHE_D
        ? "Aktueller Versuch: geratene Zeit: 00.00.00 .......... benötigte Zeit:  00.00.00"_cp
        : "This trial: time already guessed: 00.00.00 .......... time yet needed: 00.00.00"_cp);
  if (X.fest)
    return padded(std::string(SPRACHE_D
        ? "Lösung:                Benötigte Versuche:              Neues Spiel? Ja."_cp
        : "Answer:                       Trials made:                 New Game? Yes."_cp), ROW_WIDTH);
  return std::string(SPRACHE_D
      ? "       Bereits verstrichene Zeit: 00.00.00 .......... benötigte Zeit:  00.00.00"_cp
      : "Initialisation:     time elapsed: 00.00.00 .......... time yet needed: 00.00.00"_cp);
}


// Rows 1 to 11: the heading, the conditions and the head of the trial
// table.
void upperRows(std::string (&rows)[26]) {
  const bool d = SPRACHE_D;
  rows[1] = std::string("╔══  ***  Quorvandelmist  ****  "_cp) + VERSIONSTEXT() + std::string(".  ***  ══╗"_cp);
  const bool typedAnswers = !X.pc_stellt && (X.pc_raet || !X.fest);
  rows[2] = std::string("║"_cp) +
            std::string(typedAnswers ? (d ? FILLED_D : FILLED_E) : (d ? ABOUT_D : ABOUT_E)) +
            std::string("║"_cp);
  rows[3] = "╠══════════════════════════════════════════╦══════════════════════════════════╣"_cp;
  rows[4] = row4();
  rows[5] = row5();
  rows[6] = "╠═════════════════════════════════════╦═╦══╩══════════════╦═╦═════════════════╣"_cp;
  rows[7] = row7();
  rows[8] = row8();
  rows[9] = row9();
  rows[10] = CPU_ZEILE[d ? 0 : 1];
  rows[11] = PANEL_RULE;
}

// Rows 12 to 25: the players, the start and the times, and the last row.
void lowerRows(std::string (&rows)[26]) {
  const bool d = SPRACHE_D;
  std::string panels[4];
  rolePanels(X.pc_stellt, X.name1, true, panels[0], panels[1]);
  rolePanels(X.pc_raet, X.name2, false, panels[2], panels[3]);
  for (int i = 0; i < 4; ++i) rows[12 + i] = panels[i] + std::string(TRIAL_PART);
  rows[16] = PANEL_RULE;
  rows[17] = panelRow(d ? " Spielbeginn:                        " : " Game start:                         ");
  // The colon of the English time stands between hour (columns 15-16) and
  // minute (18-19), where the clock writes it.
  const std::string_view timeRow =
      d ? "                .   Uhr,    Sekunden." : "               :    .m.,    seconds. ";
  rows[18] = panelRow(timeRow);
  rows[19] = panelRow(d ? " Datum/Zeit :                        " : " Date/time :                         ");
  rows[20] = panelRow(timeRow);
  rows[21] = panelRow(d ? " Spieldauer : 00 Std. 00 Min. 00 Sek." : " Time total: 00 hours 00 min. 00 sec.");
  rows[22] = panelRow(d ? " Ratezeit   : 00 Std. 00 Min. 00 Sek." : " to guess  : 00 hours 00 min. 00 sec.");
  rows[23] = panelRow(d ? " Antwortzeit: 00 Std. 00 Min. 00 Sek." : " to answer : 00 hours 00 min. 00 sec.");
  rows[24] = "╚═════════════════════════════════════╩═╩═════════════════╩═╩═════════════════╝"_cp;
  rows[25] = row25();
}

void writeRows(const std::string (&rows)[26]) {
  TEXTATTR = NORMALATTR;
  CLRSCR();
  for (int r = 1; r <= 24; ++r) WRITELN(rows[r]);
  WRITE(rows[25]);  // no line end on the last row: the screen must not scroll
}

// The columns of the code field in the two halves of the trial table; on
// row 9 the first field, dotted for a person who guesses, with the cursor.
void placeCodeField() {
  X2[1] = static_cast<uint16_t>((101 - X.laenge) / 2);
  X2[2] = static_cast<uint16_t>((141 - X.laenge) / 2);
  GOTOXY(X2[1], 9);
  if (!X.pc_raet) {
    WRITE(std::string(X.laenge, '.'));
    GOTOXY(X2[1], 9);
  }
}

}  // namespace

void CPU_ZEILE_BAUEN() {
  // Every processor the program runs on has a floating-point unit.
  constexpr std::string_view cpu = " >= 80386 + 80387.";
  // Both languages are built together, so a change of language only picks the other entry. The
  // blanks even out the labels: 16 + 18 + 4 and 15 + 18 + 5 both give 38.
  CPU_ZEILE[0] = std::string("║ Vorhandene CPU"_cp) + std::string(cpu) + blanks(4) + std::string(TRIAL_PART);
  CPU_ZEILE[1] = std::string("║ Available CPU"_cp) + std::string(cpu) + blanks(5) + std::string(TRIAL_PART);
}

void ZEICHNE_BRETT() {
  if (CPU_ZEILE[SPRACHE_D ? 0 : 1].empty()) CPU_ZEILE_BAUEN();
  std::string rows[26];
  upperRows(rows);
  lowerRows(rows);
  writeRows(rows);
  placeCodeField();
}

void SCHREIBE_STARTZEIT() {
  const int x = WHEREX(), y = WHEREY();
  const bool d = SPRACHE_D;
  const int col = d ? 16 : 15;
  const GameClock& uhr = gameClock();
  const CalendarDay& day = uhr.date;
  const std::string date = padded(DATUM_TEXT(d, day.year, day.month, day.day, day.weekday), d ? 23 : 24);
  const std::string time = ZEIT_TEXT(d, uhr.hourOfDay(), uhr.minute, uhr.second);
  for (int row : {17, 19}) {
    GOTOXY(col, row);
    WRITE(date);
  }
  for (int row : {18, 20}) {
    GOTOXY(col, row);
    WRITE(time);
  }
  GOTOXY(x, y);
}

}  // namespace qv
