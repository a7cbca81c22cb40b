// The spine of the program: start-up, the language page, the title page
// with the main menu, the conditions screen and the games behind it, and
// the end with the farewell text.
#include "shell/main_program.h"

#include <cstdlib>
#include <unistd.h>

#include "engine/answer_order.h"
#include "shell/clock.h"
#include "engine/store.h"
#include "shell/sizing.h"
#include "extras/calendar.h"
#include "extras/colour_editor.h"
#include "extras/date_editor.h"
#include "help/help.h"
#include "platform/console.h"
#include "shell/board.h"
#include "shell/conditions_file.h"
#include "shell/conditions_screen.h"
#include "shell/config_screen.h"
#include "shell/driver.h"
#include "shell/game_state.h"
#include "shell/names.h"
#include "shell/title.h"

namespace qv {

namespace {

// What start-up finds and the farewell gives back.
struct StartUp {
  std::string PROGRAMMPFAD;    // the program's own path, for the farewell text
  uint8_t MERKE_TEXTATTR = 7;  // the attribute found at start-up
} startUp;
constinit std::string& PROGRAMMPFAD = startUp.PROGRAMMPFAD;
constinit uint8_t& MERKE_TEXTATTR = startUp.MERKE_TEXTATTR;

bool vorderGleichHinter(uint8_t attr) { return (attr & 0x0F) == ((attr >> 4) & 0x07); }

// The stored colours made usable for a colour screen: no blinking, text and
// background apart, the highlight on the standard background.
void farbenFuerFarbschirm(uint8_t& nf, uint8_t& hf) {
  nf %= 128;
  if (vorderGleichHinter(nf)) nf = 7;
  hf = static_cast<uint8_t>(((hf & 0x0F) | (nf & 0x70)) % 128);
  if (vorderGleichHinter(hf)) hf = nf;
}

// ... and for a screen without colours: light or inverse, else the default.
void farbenFuerMonochrom(uint8_t& nf, uint8_t& hf) {
  const bool hell = (nf == 7 || nf == 15) && (hf == 7 || hf == 15);
  const bool invers = (nf == 112 || nf == 127) && (hf == 112 || hf == 127);
  if (!hell && !invers) {
    nf = 7;
    hf = 15;
  }
}

// The colours of the screen in force; without colours the file keeps the
// stored pair (repaired as for a colour screen) all the same.
void farbenReparieren() {
  if (FARBSCHIRM) {
    farbenFuerFarbschirm(X.normalfarbe, X.hervorfarbe);
  } else {
    DATEI_NORMALFARBE = X.normalfarbe;
    DATEI_HERVORFARBE = X.hervorfarbe;
    farbenFuerFarbschirm(DATEI_NORMALFARBE, DATEI_HERVORFARBE);
    farbenFuerMonochrom(X.normalfarbe, X.hervorfarbe);
  }
}

// The length of the well-formed UTF-8 sequence at the start of s and its
// code point; 0 when the first byte starts none.
std::size_t utf8Folge(std::string_view s, char32_t& c) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = b(0);
  std::size_t n;
  char32_t kleinste;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) { n = 2; c = b0 & 0x1F; kleinste = 0x80; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { n = 3; c = b0 & 0x0F; kleinste = 0x800; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { n = 4; c = b0 & 0x07; kleinste = 0x10000; }
  else return 0;
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(i) & 0x3F);
  }
  if (c < kleinste || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

void endeVonAussen() {
  static bool laeuft = false;
  if (!laeuft) {
    laeuft = true;
    BEDINGUNGENSPEICHERN();
    NOTEXIT();
  }
  con::endProgram();
}

// Main menu: the next key 1..9; Ctrl-C counts as 9, an extended key (its
// code included) and every other key are ignored.
char menueTaste() {
  for (;;) {
    char taste = READKEY();
    if (taste == KEY_EXT) {
      READKEY();
      continue;
    }
    if (taste == KEY_CTRL_C) taste = '9';
    if (taste >= '1' && taste <= '9') {
      A = taste;
      return taste;
    }
  }
}


void draw_title_page() {
  TEXTATTR = NORMALATTR;
  CLRSCR();
  if (SPRACHE_D) TITELD();
  else TITELE();
}

// Menu item 2: the clock set by hand replaces a virtual date.
void set_the_clock() {
  gameClock().virtualDate = false;
  SCHREIBE_ZEIT();
  KORRIGIERE_ZEIT(SPRACHE_D, NORMALATTR, HERVORATTR);
}

// Menu item 3: the weekday calendar, which sets the virtual date.
void show_the_calendar() {
  SCHREIBE_ZEIT();
  KALENDER(SPRACHE_D, NORMALATTR, HERVORATTR, gameClock().virtualDate, gameClock().virtualDay.year,
           gameClock().virtualDay.month, gameClock().virtualDay.day, gameClock().virtualDay.weekday);
}

// Menu item 4: the colours; a pair the user picked is the file's pair too.
void choose_the_colours() {
  const uint8_t normal = NORMALATTR, hervor = HERVORATTR;
  TEXTFARBE(SPRACHE_D, FARBSCHIRM, NORMALATTR, HERVORATTR);
  if (NORMALATTR != normal || HERVORATTR != hervor) {
    DATEI_NORMALFARBE = NORMALATTR;
    DATEI_HERVORFARBE = HERVORATTR;
  }
  BEDINGUNGENSPEICHERN();
}

// The title page and its menu until the conditions screen is chosen
// (true) or the program is to end (false).
bool title_page() {
  for (;;) {
    draw_title_page();
    switch (menueTaste()) {
      case '1':
        WAEHLE_SPRACHE();
        if (SPRACHTASTE == KEY_ESC) return false;
        break;
      case '2':
        set_the_clock();
        break;
      case '3':
        show_the_calendar();
        break;
      case '4':
        choose_the_colours();
        break;
      case '5':
        return true;
      case '6':
        if (SPRACHE_D) KURZANLEITUNGD(NORMALATTR, HERVORATTR);
        else KURZANLEITUNGE(NORMALATTR, HERVORATTR);
        break;
      case '7':
        if (SPRACHE_D) SPIELANLEITUNGD(NORMALATTR, HERVORATTR);
        else SPIELANLEITUNGE(NORMALATTR, HERVORATTR);
        break;
      case '8':
        KONFIGURATION();
        BEDINGUNGENSPEICHERN();
        break;
      case '9':
        return false;
    }
  }
}

// Entering the conditions screen from the menu, and the games played from
// it until it is left for the title page.
void conditions_and_games() {
  X.leerzeichen = LEER_WAHL;
  SP_D = SPRACHE_D;
  if (gameClock().virtualDate) {
    ZWEITESDATUM();
    gameClock().virtualFirstShown = true;
  }
  MEMAVAIL = SPEICHER_BUDGET(SPEICHERWAHL);
  while (BEDINGUNGEN()) {
    if (!SPIEL()) break;
  }
}


// The clock: a year before 1980 or after 9999 is moved into range where
// the clock may be set; what the clock then says is the start date.
void take_the_date() {
  GameClock& uhr = gameClock();
  CalendarDay& heute = uhr.date;
  GETDATE(heute.year, heute.month, heute.day, heute.weekday);
  if (heute.year < 1980) SETDATE(2000 + heute.year % 100, heute.month, heute.day);
  else if (heute.year > 9999) SETDATE(9999, heute.month, heute.day);
  // The clock's variables start from the date as it is now, and the time.
  GETDATE(heute.year, heute.month, heute.day, heute.weekday);
  GETTIME(uhr.hour, uhr.minute, uhr.second, uhr.hundredths);
}

// The clock stands still, and the virtual date is the real one.
void reset_the_clock() {
  GameClock& uhr = gameClock();
  uhr.running = false;
  INITFELD();
  uhr.virtualDate = false;
  uhr.virtualFirstShown = true;
  uhr.virtualDay = uhr.date;
  ZWEITESDATUM();
}

// The conditions file is chosen and read, the random stream seeded.
void read_the_conditions(const std::string& programPath) {
  BEDINGUNGSDATEI_WAEHLEN(programPath);
  RANDOMIZE();
  NAMEN_UEBERSPRINGEN = true;

  INITIALISIERE();
  TON_MS = 500;
  TON_HZ = 440;

  BEDINGUNGENLESEN();
}

// The conditions read made consistent, with the board's columns and the
// memory budget they ask for.
void settle_the_conditions() {
  LETZTEZAHL = 0;
  X1 = {{42, 62}};
  X3 = {{56, 76}};
  X4 = {{58, 78}};
  MERKEMEMAVAIL = -5;  // the first check of the budget finds it changed

  REPARIERE();

  SPEICHERWAHL = X.speicherstufe;
  MEMAVAIL = SPEICHER_BUDGET(SPEICHERWAHL);

  KORRIGIERE(MAXFARBE, X.laenge, X.wiederholung, X.leerzeichen, false, false);

  LEER_WAHL = X.leerzeichen;

  setTimeLimit(X.zeitlimit > 9 ? 6 : X.zeitlimit);

  NAMEOK(false);
}

// The colours of the screen in force.
void set_up_the_colours() {
  FARBSCHIRM = con::colours();
  farbenReparieren();

  NORMALATTR = X.normalfarbe;
  HERVORATTR = X.hervorfarbe;
  TEXTATTR = NORMALATTR;
}
}  // namespace

std::string EIGENER_PFAD(const char* argv0) {
  char pfad[4096];
  const ssize_t n = ::readlink("/proc/self/exe", pfad, sizeof pfad);
  if (n > 0 && static_cast<std::size_t>(n) < sizeof pfad) return std::string(pfad, static_cast<std::size_t>(n));
  return argv0;
}

std::string ANZEIGBARER_PFAD(std::string_view pfad) {
  std::string aus;
  while (!pfad.empty()) {
    char32_t c = 0;
    const std::size_t n = utf8Folge(pfad, c);
    const bool steuerzeichen = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    if (n == 0 || steuerzeichen) aus += '?';
    else aus.append(pfad.substr(0, n));
    pfad.remove_prefix(n == 0 ? 1 : n);
  }
  return aus;
}

void ANFANGEN(const std::string& programPath) {
  con::setEndHandler(nullptr);  // nothing to save before the conditions are read
  PROGRAMMPFAD = programPath;

  // Ctrl-C arrives as key 3: the terminal layer reads the keyboard raw.
  MERKE_TEXTATTR = TEXTATTR;

  take_the_date();
  CPU_ZEILE_BAUEN();
  reset_the_clock();
  read_the_conditions(programPath);
  settle_the_conditions();
  set_up_the_colours();
  SCHREIBE_ZEIT();

  con::setEndHandler(endeVonAussen);
}

void NOTEXIT() {
  TEXTATTR = MERKE_TEXTATTR;
  CLRSCR();  // the screen is left empty, in the attribute found at start-up
  con::restore();
  con::printLine(utf8ToCp850(ANZEIGBARER_PFAD(PROGRAMMPFAD)));
  con::printLine("");
  con::printLine("Quorvandelmist  ***  " + VERSIONSTEXT() + ",");
  con::printLine("Version mit Grafik- und Sonderzeichen / version with graphics characters."_cp);
  con::printLine("");
  con::printLine("Quorvandelmist - ein Spiel zum Knacken von Codes / a game of code breaking."_cp);
  con::printLine("Neuigkeiten und Hinweise / news and notes: www.quorvandelmist.example"_cp);
  con::printLine("");
  if (const std::string grund = SPEICHERFEHLER_GRUND(SPRACHE_D); !grund.empty()) {
    const std::string_view satz = SPRACHE_D ? "Die Bedingungen wurden nicht gespeichert: "_cp
                                            : "The conditions were not saved: "_cp;
    con::printLine(std::string(satz) + utf8ToCp850(ANZEIGBARER_PFAD(DATEINAME)) + ": " + grund + ".");
    con::printLine("");
  }
  con::printLine("Bye-bye!");
  con::printLine("");
}

void QUORVANDELMIST(const std::string& programPath) {
  ANFANGEN(programPath);
  LEER_WAHL = X.leerzeichen;
  WAEHLE_SPRACHE();
  if (SPRACHTASTE != KEY_ESC) {
    for (;;) {
      // The title page, entered from outside the menu.
      NAMEN_UEBERSPRINGEN = true;
      X.leerzeichen = LEER_WAHL;
      BEDINGUNGENSPEICHERN();
      if (!title_page()) break;
      conditions_and_games();
    }
  }
  BEDINGUNGENSPEICHERN();
  con::setEndHandler(nullptr);
  NOTEXIT();
}

}  // namespace qv
