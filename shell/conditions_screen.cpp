// The conditions screen: the memory budget in use, what the computer can
// guess with it, all game conditions, the two players, and the choice menu
// that starts a game, a rematch or leaves for the title page; behind it
// the editor that walks through the conditions field by field.
#include "shell/conditions_screen.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "shell/secret_entry.h"
#include "shell/current_game.h"
#include "engine/store.h"
#include "shell/sizing.h"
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

void korrigiere(bool show) {
  KORRIGIERE(MAXFARBE, X.laenge, X.wiederholung, X.leerzeichen, show, false);
}


// The yes/no word of an update in place (four characters in English, so
// the fifth of the drawn word stays).
std::string_view janein_kurz(bool value) {
  if (SP_D) return value ? "Ja.  " : "Nein.";
  return value ? "Yes." : "No. ";
}

// The solution field shows laenge dots.
void loesungsfeld_punkte() { SCHREIBE_STANDARD(46, 18, std::string(X.laenge, '.')); }

// A typed secret does not stay on the screen for the player who is to
// guess it.
void loesungsfeld_verdecken() {
  std::string verdeckt;
  for (int i = 0; i < X.laenge; ++i) verdeckt += "▒"_cp;
  SCHREIBE_STANDARD(46, 18, verdeckt);
}

// Two persons play, the secret typed by one of them.
bool zwei_personen_fest() { return X.fest && !X.pc_stellt && !X.pc_raet; }

// The next key; an extended key is read whole and comes back as 0.
char taste() {
  const char key = READKEY();
  if (key == KEY_EXT) READKEY();
  return key;
}

// The places of the choice menu and of the editor fields. F13R is the
// secret entered backwards from the menu.
enum class Feld { MENUE, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F13R, TITEL, SPIEL };

// The end of the walk: back to the choice menu.
Feld fertig() {
  WEITER = false;
  return Feld::MENUE;
}

// Backwards to the fields of the roles: F9 when the computer can guess,
// else F8 when it can play a code that is not fixed, else F7.
Feld zurueck_zu_den_rollen() {
  if (KANN_RATEN) return Feld::F9;
  if (KANN_MOGELN) return Feld::F8;
  return Feld::F7;
}

// Whether a field applies under the conditions as they are now.
bool gilt(Feld f) {
  switch (f) {
    case Feld::F6:  // more positions than symbols: repetitions are a must
      return X.laenge <= MAXFARBE;
    case Feld::F8:
      return KANN_MOGELN;
    case Feld::F9:
      return KANN_RATEN;
    case Feld::F10:
      return !X.pc_raet;
    case Feld::F12:
      return !NAMEN_UEBERSPRINGEN;
    case Feld::F13:  // a person sets a fixed code for another person
      return X.fest && !X.pc_raet;
    default:
      return true;
  }
}

// Forwards from the field f: the first one that applies, or the end of the
// walk after F13.
Feld ab(Feld f) {
  int i = static_cast<int>(f);
  while (i <= static_cast<int>(Feld::F13) && !gilt(static_cast<Feld>(i))) ++i;
  return i <= static_cast<int>(Feld::F13) ? static_cast<Feld>(i) : fertig();
}

// A yes/no field of X at (col, row); the key that ended it is in A.
void janein_feld(uint8_t& feld, int col, int row, bool& geaendert) {
  WXX = static_cast<uint8_t>(col);
  WYY = static_cast<uint8_t>(row);
  bool wert = feld != 0;
  JA_NEIN(A, wert, geaendert);
  feld = wert ? 1 : 0;
}

// Where the usual keys of leaving lead: Esc to F1, Ctrl-C to the title page.
std::optional<Feld> abbruch(char key) {
  if (key == KEY_ESC) return Feld::F1;
  if (key == KEY_CTRL_C) return Feld::TITEL;
  return std::nullopt;
}

// Rematch: the roles change sides with the names, and a new game starts;
// for two persons with a fixed code the new encoder types the secret.
Feld revanche() {
  if (X.pc_raet && !X.pc_stellt) {
    X.pc_raet = 0;
    X.pc_stellt = 1;
    NAMEOK(true);
    return Feld::SPIEL;
  }
  if (X.pc_stellt && !X.pc_raet) {
    if (!KANN_RATEN) return Feld::MENUE;  // the key does nothing
    X.pc_raet = 1;
    X.pc_stellt = 0;
    NAMEOK(true);
    return Feld::SPIEL;
  }
  if (X.pc_stellt && X.pc_raet) return Feld::SPIEL;  // the computer against itself
  if (!X.fest) {
    NAMEOK(true);
    return Feld::SPIEL;
  }
  SCHREIBE_NAME(true, true, true);
  ZURUECK = false;
  loesungsfeld_punkte();
  return Feld::F13;
}

Feld menue() {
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
      case '1':
        return Feld::SPIEL;
      case '2':
        if (const Feld f = revanche(); f != Feld::MENUE) return f;
        break;
      case '3':
        return Feld::F1;
      case '4':
        return Feld::TITEL;
      case KEY_BS:
        if (zwei_personen_fest()) {
          ZURUECK = true;
          return Feld::F13R;
        }
        loesungsfeld_punkte();
        WEITER = false;
        korrigiere(true);
        return Feld::F11;
      default:
        break;
    }
  }
}

// F1, the time limit.
Feld zeitlimit() {
  for (;;) {
    GOTOXY(SP_D ? 71 : 69, 10);
    const char key = taste();
    A = key;
    if (key >= '0' && key <= '9') {
      const int d = key - '0';
      setTimeLimit(static_cast<uint8_t>(d));
      TEXTATTR = NORMALATTR;
      WRITE(key);
      return Feld::F2;
    }
    switch (key) {
      case KEY_ENTER:
        return Feld::F2;
      case KEY_ESC:
      case KEY_CTRL_C:
        return Feld::TITEL;
      case KEY_BS:
        if (X.laenge > MAXFARBE && !X.wiederholung) {
          X.wiederholung = 1;
          SCHREIBE_STANDARD(30, 17, janein_kurz(true));
        }
        korrigiere(true);
        return zwei_personen_fest() ? Feld::F11 : Feld::MENUE;
      default:
        break;
    }
  }
}

// F5, the length of the code; the solution field follows it.
Feld laenge() {
  for (;;) {
    GOTOXY(30, 16);
    const char key = taste();
    A = key;
    if (key >= '2' && key <= '9') {
      const int n = key - '0';
      TEXTATTR = NORMALATTR;
      WRITE(key);
      if (n < X.laenge) SCHREIBE_STANDARD(46 + n, 18, std::string(X.laenge - n, ' '));
      if (n > X.laenge) SCHREIBE_STANDARD(46 + X.laenge, 18, std::string(n - X.laenge, '.'));
      X.laenge = static_cast<uint8_t>(n);
    } else if (key == KEY_BS) {
      return Feld::F4;
    } else if (const auto f = abbruch(key)) {
      return *f;
    } else if (key != KEY_ENTER) {
      continue;
    }
    KORRIGIERE(MAXFARBE, X.laenge, false, false, true, false);
    if (X.laenge > MAXFARBE) {
      // More positions than symbols: only with repetitions.
      X.wiederholung = 1;
      SCHREIBE_STANDARD(30, 17, janein_kurz(true));
      return Feld::F7;
    }
    return ab(Feld::F6);
  }
}

// F13: the secret, typed by the person who devises it.
Feld geheimnis(bool rueckwaerts) {
  if (!rueckwaerts) {
    ZURUECK = false;
    loesungsfeld_punkte();
    GOTOXY(46, 18);
  }
  LESE_LSG(LOESUNG, A);
  switch (A) {
    case KEY_BS:
      NAMEN_UEBERSPRINGEN = false;
      return Feld::F11;
    case KEY_ESC:
      loesungsfeld_punkte();
      NAMEN_UEBERSPRINGEN = false;
      return Feld::F11;
    case KEY_CTRL_C:
      loesungsfeld_punkte();
      NAMEN_UEBERSPRINGEN = false;
      return Feld::F1;
    default:
      loesungsfeld_verdecken();
      return fertig();
  }
}

// Where a field ends that was left by a key of leaving: Backspace to the
// field before it, Esc and Ctrl-C as abbruch says; nothing for another key.
std::optional<Feld> left_by(Feld before) {
  if (A == KEY_BS) return before;
  return abbruch(A);
}

// The role of the player who guesses, drawn anew after its field changed.
void show_guesser() {
  if (X.pc_raet) SCHREIBE_PC(false, true);
  else SCHREIBE_NAME(false, true, false);
}

// ... and of the player who devises the riddle.
void show_encoder() {
  if (X.pc_stellt) SCHREIBE_PC(true, false);
  else SCHREIBE_NAME(true, false, false);
}

// F2, the sound.
Feld sound_field() {
  janein_feld(X.ton, 30, 12, WECHSEL0);
  if (const auto g = left_by(Feld::F1)) return *g;
  return Feld::F3;
}

// F3, the first symbol of the arc; from here on the computer is taken to
// be able to guess and to play a code that is not fixed until the fields
// of the size say otherwise.
Feld first_sign_field() {
  KANN_RATEN = KANN_MOGELN = true;
  WEITER = false;
  MAXFARBE = NRFUNKTION(X.letztes);
  GOTOXY(30, 13);
  LESE_ZEICHEN('*');
  if (const auto g = left_by(Feld::F2)) return *g;
  return Feld::F4;
}

// F4, the last symbol of the arc.
Feld last_sign_field() {
  GOTOXY(30, 14);
  LESE_ZEICHEN(X.erstes);
  if (const auto g = left_by(Feld::F3)) return *g;
  KORRIGIERE(MAXFARBE, 2, false, false, true, false);
  return Feld::F5;
}

// F6, repetitions of symbols.
Feld repetition_field() {
  janein_feld(X.wiederholung, 30, 17, WECHSEL0);
  if (const auto g = left_by(Feld::F5)) return *g;
  KORRIGIERE(MAXFARBE, X.laenge, X.wiederholung, false, true, false);
  return Feld::F7;
}

// F7, the vacant sign; back past F6 when that field does not apply.
Feld vacant_sign_field() {
  janein_feld(X.leerzeichen, 30, 18, WECHSEL0);
  LEER_WAHL = X.leerzeichen;
  if (const auto g = left_by(X.laenge > MAXFARBE ? Feld::F5 : Feld::F6)) return *g;
  korrigiere(true);
  return ab(Feld::F8);
}

// F8, whether the code is fixed.
Feld fixed_code_field() {
  janein_feld(X.fest, 30, 19, WECHSEL0);
  if (const auto g = left_by(Feld::F7)) return *g;
  return ab(Feld::F9);
}

// F9, whether the computer guesses.
Feld computer_guesses_field() {
  janein_feld(X.pc_raet, SP_D ? 57 : 64, 13, WECHSEL2);
  if (const auto g = left_by(KANN_MOGELN ? Feld::F8 : Feld::F7)) return *g;
  if (WECHSEL2) show_guesser();
  return ab(Feld::F10);
}

// F10, the name of the player who guesses.
Feld second_name_field() {
  GOTOXY(38, 24);
  LESE_NAMEN(2, X.name2, A);
  if (A == KEY_BS) return zurueck_zu_den_rollen();
  if (A == 2 || A == KEY_ESC) return Feld::F1;
  return Feld::F11;
}

// F11, whether the computer devises the riddle; then the walk ends.
Feld computer_sets_field() {
  janein_feld(X.pc_stellt, SP_D ? 72 : 71, 17, WECHSEL1);
  if (A == KEY_BS) {
    NAMEN_UEBERSPRINGEN = false;
    korrigiere(true);
    return zurueck_zu_den_rollen();
  }
  if (const auto g = abbruch(A)) {
    NAMEN_UEBERSPRINGEN = false;
    return *g;
  }
  if (WECHSEL1) show_encoder();
  if (X.pc_stellt) {
    NAMEN_UEBERSPRINGEN = false;
    return fertig();
  }
  return ab(Feld::F12);
}

// F12, the name of the player who devises the riddle.
Feld first_name_field() {
  GOTOXY(38, 23);
  LESE_NAMEN(1, X.name1, A);
  if (A == KEY_BS || A == 2 || A == KEY_ESC) {
    NAMEN_UEBERSPRINGEN = false;
    return A == KEY_BS ? Feld::F11 : Feld::F1;
  }
  return ab(Feld::F13);
}

// One step of the walk: the field f is read, the next place returned.
Feld schritt(Feld f) {
  switch (f) {
    case Feld::MENUE: return menue();
    case Feld::F1: return zeitlimit();
    case Feld::F2: return sound_field();
    case Feld::F3: return first_sign_field();
    case Feld::F4: return last_sign_field();
    case Feld::F5: return laenge();
    case Feld::F6: return repetition_field();
    case Feld::F7: return vacant_sign_field();
    case Feld::F8: return fixed_code_field();
    case Feld::F9: return computer_guesses_field();
    case Feld::F10: return second_name_field();
    case Feld::F11: return computer_sets_field();
    case Feld::F12: return first_name_field();
    case Feld::F13:
    case Feld::F13R: return geheimnis(f == Feld::F13R);
    case Feld::TITEL:
    case Feld::SPIEL: break;
  }
  return f;
}

// The double line at the sides of the screen.
constexpr std::string_view edge = "║"_cp;

// Rows 1 to 3: the name and the memory label.
void draw_heading() {
  WRITELN(cat({"╔"_cp, rep("═"_cp, 67), "╦"_cp, rep("═"_cp, 9), "╗"_cp}));
  WRITE(cat({edge, "                               Quorvandelmist                      ", edge, " "}));
  TEXTATTR = HERVORATTR;
  WRITE(SPEICHER_LABEL(SPEICHERWAHL));
  TEXTATTR = NORMALATTR;
  WRITELN(cat({" ", edge}));
  WRITELN(cat({edge, "                             ******************                    ", "╚"_cp, rep("═"_cp, 9),
               "╣"_cp}));
}

// Rows 4 to 9: the symbols and what the computer can guess.
void draw_capacity() {
  const bool d = SP_D;
  WRITELN(cat({padded(d ? "║ 2 - 9  Zeichen mit/ohne Wiederholungsmöglichkeit."_cp
                        : "║ 2 - 9  signs with/without the possibility of repetitions."_cp,
                      78),
               edge}));
  WRITELN(cat({padded(d ? "║ Zur Verfügung stehender Zeichensatz: a,..,z,0,..,9."_cp
                        : "║ You can choose from the following signs: a,..,z,0,..,9."_cp,
                      78),
               edge}));
  WRITELN(cat({padded(d ? "║ Der Computer kann höchstens folgende Codes erraten:"_cp
                        : "║ The computer at most can guess one of the following codes:"_cp,
                      78),
               edge}));
  WRITELN(d ? "║ Länge des Codes           :      2    3    4    5    6    7    8    9       ║"_cp
            : "║ Length of the code          :    2    3    4    5    6    7    8    9       ║"_cp);
  std::string kapazitaet(d ? "║ Größe des Zeichensatzes   :     "_cp : "║ Max. number of allowed signs:   "_cp);
  for (int i = 2; i <= 9; ++i) kapazitaet += KAPAZITAET_ZELLE(ZAEHLEFARBEN[i]);
  WRITELN(cat({kapazitaet, "    ", edge}));
  WRITELN(cat({"╠"_cp, rep("═"_cp, 77), "╣"_cp}));
}

// Rows 10 and 11: the time limit.
void draw_time_limit() {
  const bool d = SP_D;
  const std::string limit(1, static_cast<char>('0' + X.zeitlimit));
  if (d)
    WRITELN(cat({"║ Gewünschte Spielbedingungen:     │ Zeitbegrenzung (nur für den PC): "_cp, limit, "0 Sek. ", edge}));
  else
    WRITELN(cat({"║ Please choose now:               │ Timelimit (only for computer): "_cp, limit, "0 sec.   ", edge}));
  WRITELN(cat({edge, rep("─"_cp, 34), "┤"_cp,
               d ? " (00 Sek. bedeutet keine Zeitbegrenzung.) " : " (00 sec. means no timelimit.)            ", edge}));
}

// Rows 12 to 19: the conditions, the roles on the right.
void draw_conditions() {
  const bool d = SP_D;
  const std::string erstes(1, X.erstes), letztes(1, X.letztes);
  std::string bogen;
  for (int n = 1; n <= MAXFARBE; ++n) bogen += FARBARRAY[n];
  WRITELN(cat({d ? "║ Ton              :         "_cp : "║ Sound             :        "_cp, janein(X.ton), " ├"_cp,
               rep("─"_cp, 42), edge}));
  WRITELN(cat({padded(cat({d ? "║ Kleinstes Zeichen:         "_cp : "║ First sign        :        "_cp, erstes,
                           "     │"_cp, d ? " Soll der PC raten? " : " Shall the computer guess? ",
                           janein(X.pc_raet)}),
                      78),
               edge}));
  WRITELN(cat({d ? "║ Größtes   Zeichen:         "_cp : "║ Last  sign        :        "_cp, letztes, "     └"_cp,
               rep("─"_cp, 42), edge}));
  WRITELN(cat({d ? "║ Zeichensatz      :         "_cp : "║ Set of signs      :        "_cp, padded(bogen, 36),
               std::string(13, ' '), edge}));
  WRITELN(cat({d ? "║ Länge des Codes  :         "_cp : "║ Length of the code:        "_cp, std::to_string(X.laenge),
               "     ┌"_cp, rep("─"_cp, 42), edge}));
  WRITELN(cat({padded(cat({d ? "║ Wiederholung von Zeichen?  "_cp : "║ Repetitions of signs?      "_cp,
                           janein(X.wiederholung), " │"_cp,
                           d ? " Soll der PC eine Lösung vorgeben? "_cp : " Shall the computer ask a riddle? ",
                           janein(X.pc_stellt)}),
                      78),
               edge}));
  WRITELN(cat({padded(cat({d ? "║ Sind Leerzeichen erlaubt?  "_cp : "║ Are vacant signs allowed?  "_cp,
                           janein(X.leerzeichen), " │"_cp, d ? " Lösung  "_cp : " Answer: ",
                           std::string(X.laenge, '.')}),
                      78),
               edge}));
  WRITELN(cat({d ? "║ Ist die Lösung fest?       "_cp : "║ Is the answer fixed?       "_cp, janein(X.fest), " ╔"_cp,
               rep("═"_cp, 42), "╣"_cp}));
}

// Rows 20 to 22: the choice menu.
void draw_menu() {
  const bool d = SP_D;
  WRITELN(cat({"╠"_cp, rep("═"_cp, 34), "╝"_cp,
               d ? " Bitte wählen Sie (1, 2, 3 oder 4): 1.    "_cp : " Please choose now (1, 2, 3 or 4):  1.    ", edge}));
  WRITELN(d ? "║ 1.: Spiel zu diesen Bed. -  2.: Revanche -  3.: Bed. ändern -  4.: Ende.    ║"_cp
            : "║ 1: Game on these conditions -  2: Rematch -  3: Change conditons -  4: End. ║"_cp);
  WRITELN(cat({"╠"_cp, rep("═"_cp, 77), "╣"_cp}));
}

// Rows 23 to 25: the players.
void draw_players() {
  const bool d = SP_D;
  const std::string_view ok = d ? " O.K.? Ja." : " O.K.? Yes";
  WRITELN(cat({d ? "║ 1. Spieler, denkt sich Rätsel aus: "_cp : "║ 1st player,who devises the riddle: "_cp,
               spielerfeld(X.name1, X.pc_stellt), ok, edge}));
  WRITELN(cat({d ? "║ 2. Spieler, knackt den Code      : "_cp : "║ 2nd player,who cracks the code   : "_cp,
               spielerfeld(X.name2, X.pc_raet), ok, edge}));
  WRITE(cat({"╚"_cp, rep("═"_cp, 77), "╝"_cp}));
}

// The next key of a field of the arc, small letters for capitals: Enter,
// Backspace, Esc, Ctrl-C or a symbol; the last symbol is never the first.
char read_symbol_key(char first, bool erstes_lesen) {
  for (;;) {
    char k = READKEY();
    if (k == KEY_EXT) {
      READKEY();
      continue;
    }
    if (k >= 'A' && k <= 'Z') k = static_cast<char>(k - 'A' + 'a');
    if (k == KEY_ENTER || k == KEY_BS || k == KEY_ESC || k == KEY_CTRL_C) return k;
    if (!isSymbol(k)) continue;
    if (!erstes_lesen && k == first) continue;  // the arc needs two ends
    return k;
  }
}

// The first and last symbol and the arc, rewritten whole.
void show_arc() {
  std::string bogen;
  for (int n = 1; n <= MAXFARBE; ++n) bogen += FARBARRAY[n];
  SCHREIBE_STANDARD(30, 13, std::string(1, X.erstes));
  SCHREIBE_STANDARD(30, 14, std::string(1, X.letztes));
  SCHREIBE_STANDARD(30, 15, bogen);
}

// A new first symbol: the arc keeps its size and moves with it.
void move_arc(char k) {
  X.erstes = k;
  FARBTABELLEN();
  X.letztes = FARBARRAY[MAXFARBE];
  show_arc();
}

// The last symbol k, and the arc's end moved from its m-th symbol to its
// n-th: the symbols added written, those dropped blanked.
void show_arc_end(char k, int n, int m) {
  SCHREIBE_STANDARD(30, 14, std::string(1, k));
  if (n > m) {
    std::string dazu;
    for (int i = m + 1; i <= n; ++i) dazu += FARBARRAY[i];
    SCHREIBE_STANDARD(30 + m, 15, dazu);
  } else if (n < m) {
    SCHREIBE_STANDARD(30 + n, 15, std::string(m - n, ' '));
  }
}

// A new last symbol: the arc grows or shrinks to end at it.
void end_arc_at(char k) {
  const int n = NRFUNKTION(k);
  show_arc_end(k, n, MAXFARBE);
  X.letztes = k;
  MAXFARBE = static_cast<uint8_t>(n);
}

}  // namespace

void BILDSCHIRM() {
  TEXTATTR = NORMALATTR;
  CLRSCR();
  WECHSEL0 = WECHSEL1 = WECHSEL2 = false;
  draw_heading();
  draw_capacity();
  draw_time_limit();
  draw_conditions();
  draw_menu();
  draw_players();
}

void JA_NEIN(char& key, bool& value, bool& changed) {
  changed = false;
  for (;;) {
    GOTOXY(WXX, WYY);
    char k = READKEY();
    if (k == KEY_EXT) {
      READKEY();
      continue;
    }
    k = JA_NEIN_TASTE(k);
    if (k == 'n' || k == 'j') {
      const bool neu = k == 'j';
      if (value != neu) {
        value = neu;
        changed = true;
        SCHREIBE_STANDARD(WXX, WYY, janein_kurz(neu));
      }
    } else if (k != KEY_ENTER && k != KEY_BS && k != KEY_ESC && k != KEY_CTRL_C) {
      continue;
    }
    key = k;
    return;
  }
}

void LESE_ZEICHEN(char first) {
  const bool erstes_lesen = first == '*';
  const char k = read_symbol_key(first, erstes_lesen);
  A = k;
  if (k == KEY_ENTER || k == KEY_BS || k == KEY_ESC || k == KEY_CTRL_C) return;
  if (k == (erstes_lesen ? X.erstes : X.letztes)) return;
  if (erstes_lesen) move_arc(k);
  else end_arc_at(k);
}

bool BEDINGUNGEN() {
  korrigiere(false);
  NAMEOK(false);
  BILDSCHIRM();
  // Two persons with a fixed code: the new encoder types the secret first.
  Feld f = zwei_personen_fest() ? Feld::F11 : Feld::MENUE;
  while (f != Feld::TITEL && f != Feld::SPIEL) f = schritt(f);
  if (f == Feld::SPIEL) {
    WEITER = true;
    return true;
  }
  // Left in the middle of the walk: the length may have outgrown a
  // shortened arc before its field was done.
  if (X.laenge > MAXFARBE) X.wiederholung = 1;
  return false;
}

}  // namespace qv
