// The language page and the two title pages. Every row is data: a list of
// pieces, each in the standard or in the highlight attribute.
#include "shell/title.h"

#include <string>

#include "platform/console.h"
#include "platform/text_row.h"
#include "shell/game_state.h"

namespace qv {

using namespace stueck;

namespace {

// The German page, built on the first call and kept for the rest of the run, so the returned
// reference stays valid. Blanks between words belong to the pieces themselves. In the menu, the
// right-hand choices start at column 43 in every row; choice 3 takes two rows, which is why 8
// stands beside its second one. The list fills 25 rows exactly: another row would need one removed
// to fit a screen of 25.
const std::vector<Textzeile>& titelDeutsch() {
  static const std::vector<Textzeile> rows = {
      {H("                              Bedienungsanleitung:"_cp)},
      {},
      {N("  Die Bedienung erfolgt ausschließlich über die Tastatur. Jeder widerspruchs-"_cp)},
      {N(" freie Befehl wird sofort ohne Bestätigung durch \"CR\"/\"Enter\" ausgeführt:"_cp)},
      {},
      {N(" - Mit "_cp), H("\"Esc\""_cp), N("/"_cp), H("\"Escape\""_cp),
       N(" können Sie immer aus dem Programm flüchten, wenn Sie"_cp)},
      {N("   einmal nicht mehr weiter wissen."_cp)},
      {N(" - "_cp), H("\"Backspace\""_cp), N("/"_cp), H("\"<--\""_cp), N("/"_cp),
       H("\"Ctrl H\""_cp), N("/"_cp), H("\"Strg H\""_cp), N(" und "_cp), H("\"PgUp\""_cp),
       N(" blättern Texte zurück."_cp)},
      {N(" - "_cp), H("Jeder andere Tastendruck"_cp), N(" blättert hingegen vorwärts."_cp)},
      {N(" - Die "_cp), H("Ziffern- und Buchstabentasten"_cp),
       N(" dienen der Auswahl, Eingabe und Änderung."_cp)},
      {N("   (Falls der Ziffernblock nicht aktiv ist, bitte die Taste "_cp), H("\"Num\""_cp),
       N(" drücken oder"_cp)},
      {N("   die Tasten oberhalb des Buchstaben-Blockes verwenden.)"_cp)},
      {N(" - "_cp), H("\"CR\""_cp), N("/"_cp), H("\"Enter\""_cp),
       N(" übernimmt einen vorgegebenen Wert und setzt das Programm fort."_cp)},
      {N(" - "_cp), H("\"Backspace\""_cp), N("/"_cp), H("\"<--\""_cp), N("/"_cp),
       H("\"Ctrl H\""_cp), N("/"_cp), H("\"Strg H\""_cp), N(" und beim Raten "_cp),
       H("\"del\""_cp), N(" sind zur Korrektur."_cp)},
      {N(" - Die Funktionstaste "_cp), H("\"F4\""_cp),
       N(" erzwingt eine baldige Beendigung des Ratevorganges."_cp)},
      {N(" - Mit den "_cp), H("Cursortasten <-"_cp), N(" und "_cp), H("->"_cp),
       N(" können Sie sich beim Raten im Code bewegen."_cp)},
      {N(" - "_cp), H("\" \""_cp), N(" bzw. "_cp), H("\"*\""_cp),
       N(" stehen für das Leerzeichen, falls es beim Raten erlaubt ist."_cp)},
      {},
      {H("                                Bitte wählen Sie:"_cp)},
      {},
      {N(" 1 - Sprache ändern.                      5 - Das Spiel beginnt."_cp)},
      {N(" 2 - Datum/Uhrzeit anzeigen/einstellen.   6 - Kurze Spielanleitung.  (1 Seite)"_cp)},
      {N(" 3 - Wochentagskalender von 0000 - 9999/  7 - Genaue Spielanleitung. (4 Seiten)"_cp)},
      {N("     Virtuelles Spieldatum.               8 - Konfiguration.         (1 Seite)"_cp)},
      {N(" 4 - Bringen Sie Farbe ins Spiel.         9 - Programm beenden.               "_cp)},
  };
  return rows;
}

// The English counterpart, with the same 25 rows in the same order, so that a menu digit means the
// same in both languages. Its right-hand choices start at column 34. A change to a choice or a key
// description has to be made in both lists, since nothing ties them together.
const std::vector<Textzeile>& titelEnglisch() {
  static const std::vector<Textzeile> rows = {
      {H("                             Operating instructions:"_cp)},
      {},
      {N(" Quorvandelmist expects an input exclusively with the keyboard. Each consistent"_cp)},
      {N(" command will be realized immediately without pressing the 'CR'/'Enter'-key:"_cp)},
      {},
      {N(" - With "_cp), H("'Esc'"_cp), N("/"_cp), H("'Escape'"_cp),
       N(" you always can escape from the program, if you do not"_cp)},
      {N("   know, what to do."_cp)},
      {N(" - "_cp), H("'Backspace'"_cp), N("/"_cp), H("'<--'"_cp), N("/"_cp), H("'Ctrl H'"_cp),
       N("/"_cp), H("'Strg H'"_cp), N(" and "_cp), H("'PgUp'"_cp),
       N(" show the previous page."_cp)},
      {N(" - Pressing "_cp), H("any other key"_cp), N(" shows the next page of a text."_cp)},
      {N(" - Use the "_cp), H("number- and characterkeys"_cp),
       N(" for inputs, to select or to change"_cp)},
      {N("   something. (If the numbers are not activ, please press the "_cp), H("'Num'"_cp),
       N("-key or use"_cp)},
      {N("   the keys above the characters.)"_cp)},
      {N(" - "_cp), H("'CR'"_cp), N("/"_cp), H("'Enter'"_cp),
       N(" accepts the proposition from the pc or continues the program."_cp)},
      {N(" - Use "_cp), H("'Backspace'"_cp), N("/"_cp), H("'<--'"_cp), N("/"_cp),
       H("'Ctrl H'"_cp), N("/"_cp), H("'Strg H'"_cp), N(" and while guessing "_cp),
       H("'del'"_cp), N(" to correct."_cp)},
      {N(" - The functionkey "_cp), H("'F4'"_cp),
       N(" terminates soon the guessing of the computer."_cp)},
      {N(" - Use the "_cp), H("cursorkeys '<-'"_cp), N(" and "_cp), H("'->'"_cp),
       N(", to move the cursor while guessing."_cp)},
      {N(" - While guessing use "_cp), H("' '"_cp), N(" respectively "_cp), H("'*'"_cp),
       N(" for the vacant sign when allowed."_cp)},
      {},
      {H("                               Please choose now:"_cp)},
      {},
      {N(" 1 - Change the language.        5 - The game starts."_cp)},
      {N(" 2 - Show/change date/time.      6 - Short instruction of the game.   (1 page)"_cp)},
      {N(" 3 - Calendar from 0000 to 9999/ 7 - Detailed instruction of the game.(4 pages)"_cp)},
      {N("     Virtual date of the game.   8 - Configuration.                   (1 page)"_cp)},
      {N(" 4 - Lend colour to the game.    9 - End of the game.                         "_cp)},
  };
  return rows;
}

// The rows from the top left corner, the last one without a line end.
void schreibeSeite(const std::vector<Textzeile>& rows) {
  // No CLRSCR here: a caller that needs an empty screen clears it first, as WAEHLE_SPRACHE does.
  GOTOXY(1, 1);
  // The last argument asks for a line end and is false for the final row alone: with 25 rows, i =
  // 0 to 23 pass true and i = 24 passes false. A line end in row 25 of a 25-row screen would
  // scroll the page and lose its headline. An empty list writes nothing.
  for (std::size_t i = 0; i < rows.size(); ++i)
    SCHREIBE_ZEILE(rows[i], NORMALATTR, HERVORATTR, i + 1 < rows.size());
}

// The language page, in both languages.
void draw_language_page() {
  const std::string banner = " ********  Quorvandelmist  ***  " + VERSIONSTEXT() + ".  ********";
  const std::vector<Textzeile> rows = {
      {H(banner)},
      {},
      {N(" Quorvandelmist: ein Spiel zum Knacken von Codes für eine oder zwei Personen."_cp)},
      {N(" Quorvandelmist: a game of code breaking for one or two people."_cp)},
      {N(" Neuigkeiten und Hinweise / news and notes:  "_cp),
       H("www.quorvandelmist.example"_cp)},
      {},
      {H(" Deutsch:"_cp)},
      {N(" Wollen Sie \"Deutsch\" als Sprache wählen, So drücken Sie bitte \"d\" oder \"D\"."_cp)},
      {N(" Wollen Sie das Programm beenden, So drücken Sie bitte \"Esc\"/\"Escape\"."_cp)},
      {},
      {H(" English:"_cp)},
      {N(" To choose 'English' as language, please press 'e' or 'E'."_cp)},
      {N(" To leave the program, please press 'Esc'/'Escape'.                           "_cp)},
  };
  TEXTATTR = NORMALATTR;
  CLRSCR();
  schreibeSeite(rows);
}

// The key of the language page: 'd', 'e', or Esc (also for Ctrl-C).
char read_language_key() {
  char taste;
  for (;;) {
    taste = READKEY();
    if (taste == KEY_EXT) {  // an extended key: its code is read and dropped
      READKEY();
      continue;
    }
    if (taste == 'D') taste = 'd';
    if (taste == 'E') taste = 'e';
    if (taste == KEY_CTRL_C) taste = KEY_ESC;
    if (taste == 'd' || taste == 'e' || taste == KEY_ESC) break;
  }
  return taste;
}

}  // namespace

// The language is fixed by which of the two functions is called; neither looks at SPRACHE_D or
// reads a key, so the menu choice is left to the caller.
void TITELD() { schreibeSeite(titelDeutsch()); }
void TITELE() { schreibeSeite(titelEnglisch()); }

void WAEHLE_SPRACHE() {
  draw_language_page();
  const char taste = read_language_key();
  A = taste;
  SPRACHTASTE = taste;
  SPRACHE_D = taste != 'e';
  if (taste != KEY_ESC) con::setLanguage(SPRACHE_D ? con::Language::German : con::Language::English);
}

}  // namespace qv
