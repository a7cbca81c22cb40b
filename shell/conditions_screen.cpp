// The conditions screen: the memory budget in use, what the computer can
// guess with it, all game conditions, the two players, and the choice menu
// that starts a game, a rematch or leaves for the title page.
#include "shell/conditions_screen.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/store.h"
#include "platform/console.h"
#include "shell/game_state.h"
#include "shell/names.h"

namespace qv {

namespace {

std::string cat(std::initializer_list<std::string_view> pieces) {
  std::string s;
  for (std::string_view p : pieces) s += p;
  return s;
}

std::string rep(std::string_view piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

// Blanks up to the given width (screen text is one byte per column).
std::string padded(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// The five-character yes/no word of a field as the drawn screen shows it.
const std::string& janein(bool value) {
  return JA_NEIN_TEXT[(SP_D ? 0 : 2) + (value ? 0 : 1)];
}

// A player field: the computer in its role, otherwise the name (31 columns).
std::string spielerfeld(const namensfeld& name, bool computer) {
  if (computer) return std::string(SP_D ? "*** Der Computer ***           " : "*** The computer ***           ");
  return std::string(&name[1], 31);
}

// The game this version can play: the computer devises a fixed secret and
// a person guesses it.
bool spielbar() { return X.pc_stellt && !X.pc_raet && X.fest; }

void korrigiere(bool show) {
  KORRIGIERE(MAXFARBE, X.laenge, X.wiederholung, X.leerzeichen, show, false);
}

void loesungsfeld_leeren() {
  GOTOXY(46, 18);
  WRITE(std::string(X.laenge, '.'));
}

// Rematch: the roles change sides with the names. true when a game is to
// start now.
bool revanche() {
  if (X.pc_raet && !X.pc_stellt) {
    // The person who devised the riddle guesses now; only a fixed code
    // can be played against.
    if (!X.fest) return false;
    X.pc_raet = 0;
    X.pc_stellt = 1;
    NAMEOK(true);
    return true;
  }
  // The computer would have to guess (from the person-guesses role, or
  // against itself), or two persons play: not offered in this version.
  return false;
}

}  // namespace

void BILDSCHIRM() {
  const bool d = SP_D;
  const std::string_view V = "║"_cp;
  TEXTATTR = NORMALATTR;
  CLRSCR();
  WECHSEL0 = WECHSEL1 = WECHSEL2 = false;

  // 1 to 3: the name and the memory label
  WRITELN(cat({"╔"_cp, rep("═"_cp, 67), "╦"_cp, rep("═"_cp, 9), "╗"_cp}));
  WRITE(cat({V, "                               Quorvandelmist                      ", V, " "}));
  TEXTATTR = HERVORATTR;
  WRITE(SPEICHER_LABEL(SPEICHERWAHL));
  TEXTATTR = NORMALATTR;
  WRITELN(cat({" ", V}));
  WRITELN(cat({V, "                             ******************                    ", "╚"_cp, rep("═"_cp, 9),
               "╣"_cp}));

  // 4 to 9: the signs and what the computer can guess
  WRITELN(cat({padded(d ? "║ 2 - 9  Zeichen mit/ohne Wiederholungsmöglichkeit."_cp
                        : "║ 2 - 9  signs with/without the possibility of repetitions."_cp,
                      78),
               V}));
  WRITELN(cat({padded(d ? "║ Zur Verfügung stehender Zeichensatz: a,..,z,0,..,9."_cp
                        : "║ You can choose from the following signs: a,..,z,0,..,9."_cp,
                      78),
               V}));
  WRITELN(cat({padded(d ? "║ Der Computer kann höchstens folgende Codes erraten:"_cp
                        : "║ The computer at most can guess one of the following codes:"_cp,
                      78),
               V}));
  WRITELN(d ? "║ Länge des Codes        :         2    3    4    5    6    7    8    9       ║"_cp
            : "║ Length of the code          :    2    3    4    5    6    7    8    9       ║"_cp);
  std::string kapazitaet(d ? "║ Größe des Zeichensatzes:        "_cp : "║ Max. number of allowed signs:   "_cp);
  for (int i = 2; i <= 9; ++i) kapazitaet += KAPAZITAET_ZELLE(ZAEHLEFARBEN[i]);
  WRITELN(cat({kapazitaet, "    ", V}));
  WRITELN(cat({"╠"_cp, rep("═"_cp, 77), "╣"_cp}));

  // 10 to 11: the time limit
  const std::string limit(1, static_cast<char>('0' + X.zeitlimit));
  if (d)
    WRITELN(cat({"║ Gewünschte Spielbedingungen:     │ Zeitbegrenzung (nur für den PC): "_cp, limit, "0 Sek. ", V}));
  else
    WRITELN(cat({"║ Please choose now:               │ Timelimit (only for computer): "_cp, limit, "0 sec.   ", V}));
  WRITELN(cat({V, rep("─"_cp, 34), "┤"_cp,
               d ? " (00 Sek. bedeutet keine Zeitbegrenzung.) " : " (00 sec. means no timelimit.)            ", V}));

  // 12 to 19: the conditions, the roles on the right
  const std::string erstes(1, X.erstes), letztes(1, X.letztes);
  std::string bogen;
  for (int n = 1; n <= MAXFARBE; ++n) bogen += FARBARRAY[n];
  WRITELN(cat({d ? "║ Ton              :         "_cp : "║ Sound             :        "_cp, janein(X.ton), " ├"_cp,
               rep("─"_cp, 42), V}));
  WRITELN(cat({padded(cat({d ? "║ Kleinstes Zeichen:         "_cp : "║ First sign        :        "_cp, erstes,
                           "     │"_cp, d ? " Soll der PC raten? " : " Shall the computer guess? ",
                           janein(X.pc_raet)}),
                      78),
               V}));
  WRITELN(cat({d ? "║ Größtes   Zeichen:         "_cp : "║ Last  sign        :        "_cp, letztes, "     └"_cp,
               rep("─"_cp, 42), V}));
  WRITELN(cat({d ? "║ Zeichensatz      :         "_cp : "║ Set of signs      :        "_cp, padded(bogen, 36),
               std::string(13, ' '), V}));
  WRITELN(cat({d ? "║ Länge des Codes  :         "_cp : "║ Length of the code:        "_cp, std::to_string(X.laenge),
               "     ┌"_cp, rep("─"_cp, 42), V}));
  WRITELN(cat({padded(cat({d ? "║ Wiederholung von Zeichen?  "_cp : "║ Repetitions of signs?      "_cp,
                           janein(X.wiederholung), " │"_cp,
                           d ? " Soll der PC eine Lösung vorgeben? "_cp : " Shall the computer ask a riddle? ",
                           janein(X.pc_stellt)}),
                      78),
               V}));
  WRITELN(cat({padded(cat({d ? "║ Sind Leerzeichen erlaubt?  "_cp : "║ Are vacant signs allowed?  "_cp,
                           janein(X.leerzeichen), " │"_cp, d ? " Lösung  "_cp : " Answer: ",
                           std::string(X.laenge, '.')}),
                      78),
               V}));
  WRITELN(cat({d ? "║ Ist die Lösung fest?       "_cp : "║ Is the answer fixed?       "_cp, janein(X.fest), " ╔"_cp,
               rep("═"_cp, 42), "╣"_cp}));

  // 20 to 22: the choice menu
  WRITELN(cat({"╠"_cp, rep("═"_cp, 34), "╝"_cp,
               d ? " Bitte wählen Sie (1, 2, 3 oder 4): 1.    "_cp : " Please choose now (1, 2, 3 or 4):  1.    ", V}));
  WRITELN(d ? "║ 1.: Spiel zu diesen Bed. -  2.: Revanche -  3.: Bed. ändern -  4.: Ende.    ║"_cp
            : "║ 1: Game on these conditions -  2: Rematch -  3: Change conditons -  4: End. ║"_cp);
  WRITELN(cat({"╠"_cp, rep("═"_cp, 77), "╣"_cp}));

  // 23 to 25: the players
  const std::string_view ok = d ? " O.K.? Ja." : " O.K.? Yes";
  WRITELN(cat({d ? "║ 1. Spieler, denkt sich Rätsel aus: "_cp : "║ 1st player,who devises the riddle: "_cp,
               spielerfeld(X.name1, X.pc_stellt), ok, V}));
  WRITELN(cat({d ? "║ 2. Spieler, knackt den Code      : "_cp : "║ 2nd player,who cracks the code   : "_cp,
               spielerfeld(X.name2, X.pc_raet), ok, V}));
  WRITE(cat({"╚"_cp, rep("═"_cp, 77), "╝"_cp}));
}

bool BEDINGUNGEN() {
  korrigiere(false);
  NAMEOK(false);
  BILDSCHIRM();
  // (Two persons with a fixed code would type the secret first; that entry
  // is not part of this version, so they come to the menu as well.)

  NAMEN_UEBERSPRINGEN = false;
  for (;;) {
    GOTOXY(73, 20);
    char key = READKEY();
    if (key == KEY_EXT) {
      READKEY();
      continue;
    }
    if (key == KEY_CTRL_C || key == KEY_ESC) key = '4';
    if (key == KEY_ENTER) key = '1';
    A = key;
    switch (key) {
      case '4':
        return false;
      case '2':
        if (revanche()) {
          WEITER = true;
          return true;
        }
        break;
      case '1':
        if (spielbar()) {
          WEITER = true;
          return true;
        }
        break;
      case KEY_BS:
        // (For two persons with a fixed code Backspace would lead back into
        // the secret entry, which this version does not have.)
        loesungsfeld_leeren();
        WEITER = false;
        korrigiere(true);
        break;
      default:  // '3', the editor, is not part of this version
        break;
    }
  }
}

}  // namespace qv
