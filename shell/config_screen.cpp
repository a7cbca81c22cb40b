// The memory configuration screen: terminal hints and the choice of the
// memory budget for the computer's candidate store.
#include "shell/config_screen.h"

#include <string>

#include "engine/store.h"
#include "platform/console.h"
#include "platform/text_row.h"
#include "shell/game_state.h"

namespace qv {

using namespace stueck;

namespace {

constexpr int ERSTE_WAHLZEILE = 17;  // row of choice 1; choice k is in row 16 + k

struct Seite {
  std::string_view titel;
  std::string_view terminal[6];  // rows 4 to 9, for code page 850 output
  std::string_view speicher[3];  // rows 13 to 15
  // wahl[0] belongs to choice 1 and wahl[7] to choice 8. Every row carries the empty mark "( )";
  // schreibeWahl later writes over columns 3 to 16, so digit, mark and size must stay in those
  // columns.
  Textzeile wahl[8];             // rows 17 to 24
};

using Hinweis = std::string_view[6];

// Rows 4 to 9 tell the user how to set up the terminal for the characters
// the program sends it: code page 850 asks for the terminal's
// "DOS Latin 1"; UTF-8 for its "Unicode (UTF-8)"; the VT100 form, which any
// terminal shows, names the way to umlauts and frames as they are meant.
const Hinweis& terminalHinweis(bool deutsch, Charset zeichensatz, const Seite& s) {
  static const Hinweis utf8D = {
      "Nach dem Start des Terminals wählen Sie bitte \"Terminal\" -> \"Einstellungen ..\"."_cp,
      "-> \"Codierung\" und aktivieren \"Unicode (UTF-8)\","_cp,
      "konfigurieren dann bitte unter -> \"Allgemein\" ihr Standardprofil,"_cp,
      "unter     -> \"Profile\" -> \"Text\" -> \"Schrift\" die gewünschte Schriftgröße"_cp,
      "und unter -> \"Profile\" -> \"Erweitert\" -> \"International\" -> \"Textcodierung\""_cp,
      "\"Unicode (UTF-8)\" für Ihr Profil."_cp};
  static const Hinweis utf8E = {
      "  After starting the terminal please choose 'Terminal' -> 'Preferences ...'"_cp,
      "  -> 'Encodings' and enable 'Unicode (UTF-8)',"_cp,
      "  configure than -> 'General' your Default Profile,"_cp,
      "      -> 'Profile' -> 'Text' -> 'Font' an appropriate Size"_cp,
      "  and -> 'Profile' -> 'Advanced' -> 'International' -> 'Text encoding'"_cp,
      "  'Unicode (UTF-8)' for your profile."_cp};
  static const Hinweis vt100D = {
      "Das Spiel schreibt jetzt Umlaute als ae, oe, ue und Rahmen mit den Linien-"_cp,
      "zeichen des Terminals (VT100). Für Umlaute und Rahmen wie gedacht wählen Sie"_cp,
      "bitte \"Terminal\" -> \"Einstellungen ..\" -> \"Codierung\" -> \"Unicode (UTF-8)\""_cp,
      "und starten das Spiel mit einer UTF-8-Locale (z. B. LANG=de_DE.UTF-8) oder"_cp,
      "mit \"quorvandelmist --charset=utf8\". Unter -> \"Profile\" -> \"Text\" ->"_cp,
      "\"Schrift\" wählen Sie die gewünschte Schriftgröße."_cp};
  static const Hinweis vt100E = {
      "  The game now writes umlauts as ae, oe, ue and frames with the terminal's"_cp,
      "  line drawing characters (VT100). For umlauts and frames as they are meant"_cp,
      "  choose 'Terminal' -> 'Preferences ...' -> 'Encodings' -> 'Unicode (UTF-8)'"_cp,
      "  and start the game in a UTF-8 locale (for example LANG=en_GB.UTF-8) or"_cp,
      "  with 'quorvandelmist --charset=utf8'. Under -> 'Profile' -> 'Text' ->"_cp,
      "  'Font' choose an appropriate size."_cp};
  switch (zeichensatz) {
    case Charset::Utf8: return deutsch ? utf8D : utf8E;
    case Charset::Vt100: return deutsch ? vt100D : vt100E;
    case Charset::Cp850: break;
  }
  return s.terminal;
}

// Both pages are built on the first call, whichever language is asked for, and live until the
// program ends, so the caller may keep the reference.
const Seite& seite(bool deutsch) {
  static const Seite d = {
      "                            ***  Konfiguration  ***"_cp,
      {"Nach dem Start des Terminals wählen Sie bitte \"Terminal\" -> \"Einstellungen ..\"."_cp,
       "-> \"Codierung\" und aktivieren \"Westeuropäisch (DOS Latin 1)\","_cp,
       "konfigurieren dann bitte unter -> \"Allgemein\" ihr Standardprofil,"_cp,
       "unter     -> \"Profile\" -> \"Text\" -> \"Schrift\" die gewünschte Schriftgröße"_cp,
       "und unter -> \"Profile\" -> \"Erweitert\" -> \"International\" -> \"Textcodierung\""_cp,
       "\"Westeuropäisch (DOS Latin 1)\" für Ihr Profil."_cp},
      {"Geben Sie unten ein, wieviel Speicherplatz dem Spiel zur Verfügung stehen soll."_cp,
       "Mit dem Speicherplatz begrenzen Sie gleichzeitig die Zeit, die der Computer zum"_cp,
       "Raten benötigt. Bestätigen Sie anschließend die Auswahl mit \"CR\"/\"Enter\"."_cp},
      {{N("  1 ( ):   1 MiB   "_cp), H("Für kleine Geräte"_cp),
        N(", entspricht ungefähr dem DOS-Real-Mode."_cp)},
       {N("  2 ( ):   8 MiB"_cp)},
       {N("  3 ( ):  64 MiB"_cp)},
       {N("  4 ( ): 128 MiB   Entspricht ungefähr dem DOS-Protected-Mode."_cp)},
       {N("  5 ( ): 256 MiB"_cp)},
       {N("  6 ( ): 512 MiB   Je mehr Speicher im Spiel genutzt wird, umso höher ist der"_cp)},
       {N("  7 ( ):   1 GiB   Ressourcenverbrauch (Zeit und Hauptspeicher RAM)."_cp)},
       {N("  8 ( ):   2 GiB   Auch ungewollte Spielabbrüche sind dann möglich."_cp)}},
  };
  static const Seite e = {
      "                            ***  Configuration  ***"_cp,
      {"  After starting the terminal please choose 'Terminal' -> 'Preferences ...'"_cp,
       "  -> 'Encodings' and enable 'Western (DOS Latin 1)',"_cp,
       "  configure than -> 'General' your Default Profile,"_cp,
       "      -> 'Profile' -> 'Text' -> 'Font' an appropriate Size"_cp,
       "  and -> 'Profile' -> 'Advanced' -> 'International' -> 'Text encoding'"_cp,
       "  'Western (DOS Latin 1)' for your profile."_cp},
      {"  Please choose now, how much memory (RAM) the game should be able to use."_cp,
       "  The memory limits also the time, that the computer needs to guess."_cp,
       "  Please confirm your choice by pressing the 'CR'/'Enter'-key."_cp},
      {{N("  1 ( ):   1 MiB   "_cp), H("For small devices"_cp),
        N(", corresponds nearly to DOS-Real-Mode."_cp)},
       {N("  2 ( ):   8 MiB"_cp)},
       {N("  3 ( ):  64 MiB"_cp)},
       {N("  4 ( ): 128 MiB   Corresponds approximately to DOS-Protected-Mode."_cp)},
       {N("  5 ( ): 256 MiB"_cp)},
       {N("  6 ( ): 512 MiB   Versions which uses much memory (RAM) also need more time."_cp)},
       {N("  7 ( ):   1 GiB   Even unintentional break-offs are possible."_cp)},
       {N("  8 ( ):   2 GiB"_cp)}},
  };
  return deutsch ? d : e;
}

// The 14 characters of a choice from column 3 on: its digit, " (*): " or
// " ( ): " and the label, in the highlight or the standard attribute; the
// cursor stays at the start of the row's choice.
void schreibeWahl(int wahl, bool markiert) {
  // One digit is enough only for choices 1 to 9; the callers pass 1 to 8.
  std::string text(1, static_cast<char>('0' + wahl));
  text += markiert ? " (*): " : " ( ): ";
  text += SPEICHER_LABEL(wahl);
  // Choice 1 gives 17 - 1 + 1 = 17, choice 8 gives row 24.
  const int zeile = ERSTE_WAHLZEILE - 1 + wahl;
  GOTOXY(3, zeile);
  TEXTATTR = markiert ? HERVORATTR : NORMALATTR;
  WRITE(text);
  TEXTATTR = NORMALATTR;
  GOTOXY(3, zeile);
}


// The page: its title, the terminal's hints, the text on the memory and
// the eight choices.
void draw_page(const Seite& s) {
  TEXTATTR = NORMALATTR;
  CLRSCR();
  WRITELN();
  SCHREIBE_ZEILE({H(s.titel)}, NORMALATTR, HERVORATTR);
  WRITELN();
  for (std::string_view z : terminalHinweis(SPRACHE_D, con::charset(), s)) WRITELN(z);
  WRITELN();
  WRITE(' ');
  for (int i = 0; i < 78; ++i) WRITE("═"_cp);
  WRITELN();
  GOTOXY(1, 13);
  for (std::string_view z : s.speicher) WRITELN(z);
  WRITELN();
  for (int k = 0; k < 8; ++k) SCHREIBE_ZEILE(s.wahl[k], NORMALATTR, HERVORATTR, k < 7);
}

// The choice after the next key, with `markiert` marked: Up and Down move
// round the eight, a digit picks one, other keys change nothing; 0 when
// Enter, Esc or Ctrl-C ends the choosing (the key is in A).
int next_choice(int markiert) {
  const char taste = READKEY();
  if (taste == KEY_EXT) {
    switch (static_cast<unsigned char>(READKEY())) {
      case 72: case 141: case 152: return markiert == 1 ? 8 : markiert - 1;
      case 80: case 145: case 160: return markiert == 8 ? 1 : markiert + 1;
      default: return markiert;
    }
  }
  if (taste >= '1' && taste <= '8') return taste - '0';
  if (taste == KEY_ENTER || taste == KEY_ESC || taste == KEY_CTRL_C) {
    A = taste;
    return 0;
  }
  return markiert;
}

}  // namespace

void KONFIGURATION() {
  const Seite& s = seite(SPRACHE_D);
  draw_page(s);
  if (SPEICHERWAHL < 1 || SPEICHERWAHL > 8) SPEICHERWAHL = 8;
  int markiert = SPEICHERWAHL;
  schreibeWahl(markiert, true);
  while (const int wahl = next_choice(markiert)) {
    if (wahl != markiert) {
      schreibeWahl(markiert, false);
      schreibeWahl(wahl, true);
      markiert = wahl;
    }
    SPEICHERWAHL = static_cast<uint8_t>(markiert);
  }
  TEXTATTR = NORMALATTR;
}

}  // namespace qv
