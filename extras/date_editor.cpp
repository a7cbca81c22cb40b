// The date and time editor: the system date and time run as a clock in the
// block of rows 18 to 25, and every accepted digit sets the clock at once.
// Where the clock refuses the change, the next redraw shows it unchanged.
#include "extras/date_editor.h"

#include "extras/calendar_math.h"
#include "platform/console.h"
#include "platform/text_row.h"

namespace qv {

using namespace stueck;
using namespace zuf;

namespace {

// Both languages pass the same shape: three whole texts, then three rows, each a list of N and H
// pieces. A row is cut where the attribute changes, so the spaces around a highlighted word belong
// to the neighbouring N pieces. The rows have to end above row 18, where the date block begins.
void anleitung(bool deutsch, uint8_t n, uint8_t h) {
  if (deutsch)
    SCHREIBE_ANLEITUNG(true,
                       {"Bitte stellen Sie Datum und Uhrzeit ein (benötigt Administrationsrechte):"_cp,
                        "Haben Sie das Datum und die Uhrzeit korrigiert, so drücken Sie \"CR\"/\"ENTER\"."_cp,
                        "sofortige Änderung von Datum, bzw. Uhrzeit"_cp,
                        {{N("Sie können diesen Programmteil auch als "_cp),
                          H("Wochentagskalender (ab 1980)"_cp), N(" verwenden."_cp)},
                         {N("Ein Tastendruck auf "_cp), H("\"F1\""_cp),
                          N(" setzt dann das angezeigte gültige Datum auf das"_cp)},
                         {N("ursprüngliche Datum zurück, das sich der Computer gemerkt hat."_cp)}}},
                       n, h);
  else
    SCHREIBE_ANLEITUNG(false,
                       {"Please set the right date and time (administration rights are required):"_cp,
                        "If date and time are o.k., please press 'CR'/'ENTER'."_cp,
                        "immediate change of the date respectively the time"_cp,
                        {{N("You can use this part of the program as well as "_cp),
                          H("calendar (from 1980)"_cp), N("."_cp)},
                         {N("It is possible to reset the valid date that you can see on the screen with"_cp)},
                         {N("the initial date rememberd by the computer by pressing the "_cp), H("'F1'"_cp),
                          N("-key."_cp)}}},
                       n, h);
}

// Rows 22 to 25: an empty row and the time, from ANGEZEIGT; the last row
// without a line end.
void zeitblock(bool deutsch) {
  const datum& z = ANGEZEIGT;
  // There is no GOTOXY here: the block starts where the date block left the cursor. This empty row
  // is row 22, so hour, minute and second land in rows 23, 24 and 25.
  WRITELN();
  if (deutsch) {
    WRITE("                Stunde   (00 - 23): "_cp);
    WRITE(ZWEI_ZIFFERN(z.stunde));
    WRITELN(" Uhr,"_cp);
    WRITE("                Minute   (00 - 59): "_cp);
    WRITE(ZWEI_ZIFFERN(z.minute));
    WRITELN(" Minuten und"_cp);
    WRITE("                Sekunde  (00 - 59): "_cp);
    WRITE(ZWEI_ZIFFERN(z.sekunde));
    // WRITE and not WRITELN: a line end in the bottom row would scroll the screen, and the fixed
    // digit positions would no longer match the text.
    WRITE(" Sekunden."_cp);
  } else {
    WRITE("                Hour     (00 - 23): "_cp);
    WRITE(ZWEI_ZIFFERN(z.stunde));
    WRITE(" (= "_cp);
    WRITE(ZWOELF_STUNDEN(z.stunde));
    // The literal supplies only the tail; the letter before ".m." has to come from ZWOELF_STUNDEN.
    WRITELN(".m.)"_cp);
    WRITE("                Minute   (00 - 59): "_cp);
    WRITE(ZWEI_ZIFFERN(z.minute));
    WRITELN(" minutes and"_cp);
    WRITE("                Second   (00 - 59): "_cp);
    WRITE(ZWEI_ZIFFERN(z.sekunde));
    WRITE(" seconds."_cp);
  }
}

// Moves among all the rows; Up and Down wrap between the year row and the
// seconds row.
Zuege zuege(Stelle s) {
  using S = Stelle;
  // Each entry lists the targets for up, down, left and right. The year row has four digits and
  // the other rows two, so JAHR_100, JAHR_10 and JAHR_1 all lead down to MONAT_1, while up from
  // MONAT_1 leads to JAHR_100. Left and right wrap within a row; with two digits both lead to the
  // other one.
  switch (s) {
    case S::JAHR_1000: return {S::SEKUNDE_10, S::MONAT_10, S::JAHR_1, S::JAHR_100};
    case S::JAHR_100: return {S::SEKUNDE_1, S::MONAT_1, S::JAHR_1000, S::JAHR_10};
    case S::JAHR_10: return {S::SEKUNDE_1, S::MONAT_1, S::JAHR_100, S::JAHR_1};
    case S::JAHR_1: return {S::SEKUNDE_1, S::MONAT_1, S::JAHR_10, S::JAHR_1000};
    case S::MONAT_10: return {S::JAHR_1000, S::TAG_10, S::MONAT_1, S::MONAT_1};
    case S::MONAT_1: return {S::JAHR_100, S::TAG_1, S::MONAT_10, S::MONAT_10};
    case S::TAG_10: return {S::MONAT_10, S::STUNDE_10, S::TAG_1, S::TAG_1};
    case S::TAG_1: return {S::MONAT_1, S::STUNDE_1, S::TAG_10, S::TAG_10};
    case S::STUNDE_10: return {S::TAG_10, S::MINUTE_10, S::STUNDE_1, S::STUNDE_1};
    case S::STUNDE_1: return {S::TAG_1, S::MINUTE_1, S::STUNDE_10, S::STUNDE_10};
    case S::MINUTE_10: return {S::STUNDE_10, S::SEKUNDE_10, S::MINUTE_1, S::MINUTE_1};
    case S::MINUTE_1: return {S::STUNDE_1, S::SEKUNDE_1, S::MINUTE_10, S::MINUTE_10};
    case S::SEKUNDE_10: return {S::MINUTE_10, S::JAHR_1000, S::SEKUNDE_1, S::SEKUNDE_1};
    case S::SEKUNDE_1: return {S::MINUTE_1, S::JAHR_100, S::SEKUNDE_10, S::SEKUNDE_10};
  }
  // Reached only for a value outside the cases above; every direction then stays where it is.
  return {s, s, s, s};
}


// The date and time of the clock, shown and remembered (the date only).
void take_the_clock() {
  datum& z = ANGEZEIGT;
  GETDATE(z.jahr, z.monat, z.tag, z.wochentag);
  GETTIME(z.stunde, z.minute, z.sekunde, AKTUELL.hsek);
  z.schaltjahr = SCHALTJAHR_GREGORIANISCH(z.jahr);
  GEMERKT = datum{};
  GEMERKT.jahr = z.jahr;
  GEMERKT.monat = z.monat;
  GEMERKT.tag = z.tag;
  GEMERKT.wochentag = z.wochentag;
  GEMERKT.schaltjahr = z.schaltjahr;
}

// The block of the date with its range, the time below it, and both as
// the clock has them.
void draw_clock_block(bool deutsch) {
  GOTOXY(1, ZEILE_JAHR);
  SCHREIBE_DATUMSBLOCK("1980 - ????"_cp);
  zeitblock(deutsch);
  SCHREIBE_DATUM(true);
}

// The date and time changed digit by digit, each change handed to the
// system clock, until Enter.
void edit_the_clock() {
  Stelle s = Stelle::JAHR_1000;
  for (;;) {
    GOTOXY(SPALTE(s), ZEILE(s));
    int kleinste, groesste, ziffer;
    char taste;
    GRENZEN(s, kleinste, groesste);
    LESE_TASTE(true, kleinste, groesste, taste, ziffer);
    if (taste == 'e') return;
    if (taste >= '0' && taste <= '9') {
      SETZE_ZIFFER(s, ziffer);
      if (IST_DATUMSSTELLE(s)) SETZE_DATUM(true);
      else SETZE_ZEIT();
      taste = 'r';
    }
    SCHREIBE_DATUM(true);
    s = ZIEHE(s, zuege(s), taste);
  }
}

}  // namespace

void KORRIGIERE_ZEIT(bool deutsch, uint8_t normalattr, uint8_t hervorattr) {
  TEXTATTR = normalattr;
  CLRSCR();
  DEUTSCH = deutsch;
  anleitung(deutsch, normalattr, hervorattr);
  take_the_clock();
  draw_clock_block(deutsch);
  edit_the_clock();
  TEXTATTR = normalattr;
}

}  // namespace qv
